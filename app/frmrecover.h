#pragma once

#include "app/recoverystore.h"

#include <QDialog>

#include <optional>

class QListWidget;

// Lists the documents a crashed or killed program left unsaved; each can be ticked.
class frmRecover : public QDialog
{
    Q_OBJECT

public:
    explicit frmRecover(const QList<RecoveryStore::Entry> &entries, QWidget *parent = nullptr);

    // Indexes of the ticked entries after "Obnovit vybrané"; empty after "Zahodit vše";
    // nothing when the window was closed without a decision (the copies stay).
    static std::optional<QList<int>> choose(QWidget *parent,
                                            const QList<RecoveryStore::Entry> &entries);

    QList<int> ticked() const;

private:
    QListWidget *m_list = nullptr;
};
