#pragma once

#include "htmlassist/completioncontext.h"

#include <QObject>

#include <functional>

class QAbstractItemView;
class QCompleter;
class QKeyEvent;
class QStandardItemModel;
class RichTextBox;

// The completion list of one text control: shown beside the caret with what fits there,
// filtered as the user types; Enter or Tab writes the chosen entry, Esc closes the list.
class CompletionPopup : public QObject
{
    Q_OBJECT

public:
    // `folder`: where the document lies, for the addresses of files; empty when unsaved.
    CompletionPopup(RichTextBox *box, std::function<QString()> folder);

    // Shows or refreshes the list for the caret; `forced` also when the list was closed
    // (Ctrl+Space). Closes it when nothing fits.
    void update(bool forced);
    void hide();
    bool isVisible() const;
    QAbstractItemView *list() const;
    // Enter, Tab and Esc while the list is shown, from the list or the text; true when taken.
    bool handleKey(const QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void accept(const QString &label);
    QStringList files(const QString &prefix) const;

    RichTextBox *m_box;
    std::function<QString()> m_folder;
    QCompleter *m_completer = nullptr;
    QStandardItemModel *m_model = nullptr;
    QList<CompletionItem> m_items;
    int m_prefixLength = 0;
    QString m_key;         // the place the entries were made for
    bool m_refill = false; // the list must take new entries
};
