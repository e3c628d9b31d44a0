#include "colour/sourcecolouring.h"

#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/settingskeys.h"
#include "colour/lazyhighlighter.h"
#include "colour/viewportcolouring.h"
#include "editor/documenttexts.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"

namespace {
const char kNewKind[] = "lantoraNewKind";
}

SourceColouring::SourceColouring(QObject *parent) : QObject(parent)
{
    m_enabled = SettingsKeys::readBool(SettingsKeys::SourceColouring);
}

void SourceColouring::setEnabled(bool enabled)
{
    m_enabled = enabled;
    SettingsKeys::write(SettingsKeys::SourceColouring, enabled ? QStringLiteral("True") : QStringLiteral("False"));
    m_docs.removeAll(nullptr);
    for (const QPointer<frmDoc> &doc : std::as_const(m_docs))
        apply(doc);
}

void SourceColouring::adopt(frmDoc *doc)
{
    if (m_docs.contains(doc))
        return;
    m_docs.removeAll(nullptr);
    m_docs.append(doc);
    // Plain documents are the coloured ones; a rich view is attached only to be switched off.
    QAbstractScrollArea *view = doc->rtbText()->view();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(view))
        ViewportColouring::attach(plain);
    else if (auto *rich = qobject_cast<QTextEdit *>(view))
        ViewportColouring::attach(rich);
    connect(doc, &frmDoc::captionChanged, this, [this, doc] { apply(doc); });
    apply(doc);
}

void SourceColouring::setNewDocumentKind(frmDoc *doc, SourceKind kind)
{
    doc->setProperty(kNewKind, int(kind));
    if (m_docs.contains(doc))
        apply(doc);
}

SourceKind SourceColouring::kindOf(const frmDoc *doc)
{
    if (DocumentTexts::isNeverSaved(doc->caption()))
        return SourceKind(doc->property(kNewKind).toInt());
    return sourceKindForFileName(doc->caption());
}

QString SourceColouring::statusText(const frmDoc *doc) const
{
    return doc && m_enabled ? sourceKindName(kindOf(doc)) : QString();
}

void SourceColouring::apply(frmDoc *doc)
{
    if (!doc)
        return;
    if (LazyHighlighter *h = ViewportColouring::highlighterOf(doc->rtbText()->view()))
        h->setKind(m_enabled ? kindOf(doc) : SourceKind::None);
    emit statusChanged(doc);
}
