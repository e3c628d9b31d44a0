/*
 * Keeps one stored on/off setting and reruns the apply function on every adopted window when the
 * setting, a window's caption or its view changes.
 */
#include "editor/documentswitch.h"

#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "settings/settingskeys.h"

DocumentSwitch::DocumentSwitch(QObject *owner, const SettingKey &key, std::function<void(frmDoc *)> apply)
    : m_owner(owner), m_key(&key), m_apply(std::move(apply)), m_enabled(SettingsKeys::readBool(key))
{
}

void DocumentSwitch::setEnabled(bool enabled)
{
    m_enabled = enabled;
    SettingsKeys::writeBool(*m_key, enabled);
    // Closed windows leave null pointers, which are dropped before applying.
    m_docs.removeAll(nullptr);
    for (const QPointer<frmDoc> &doc : std::as_const(m_docs))
        m_apply(doc);
}

void DocumentSwitch::adopt(frmDoc *doc)
{
    if (m_docs.contains(doc))
        return;
    m_docs.removeAll(nullptr);
    m_docs.append(doc);
    const auto apply = [this, doc] { m_apply(doc); };
    // m_owner is the connection's context, so these calls stop when the owner is destroyed.
    QObject::connect(doc, &frmDoc::captionChanged, m_owner, apply);
    // Rich text moves the document to a new view, and plain text assigned over it to another.
    QObject::connect(doc->rtbText(), &RichTextBox::ViewChanged, m_owner, apply);
    m_apply(doc);
}
