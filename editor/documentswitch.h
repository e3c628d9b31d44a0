#pragma once

#include <QList>
#include <QPointer>

#include <functional>

class QObject;
class frmDoc;
struct SettingKey;

// One switch, kept in the settings file, for a feature of every document window: each window
// adopted is brought in line when the switch, its caption or its view changes.
class DocumentSwitch
{
public:
    // `apply` runs in `owner`'s thread and ends with it.
    DocumentSwitch(QObject *owner, const SettingKey &key, std::function<void(frmDoc *)> apply);

    bool isEnabled() const { return m_enabled; }
    // Brings every window in line and stores the choice.
    void setEnabled(bool enabled);
    void adopt(frmDoc *doc);
    bool follows(frmDoc *doc) const { return m_docs.contains(doc); }

private:
    QObject *m_owner;
    const SettingKey *m_key;
    std::function<void(frmDoc *)> m_apply;
    QList<QPointer<frmDoc>> m_docs;
    bool m_enabled;
};
