#include "colour/sourcecolouring.h"

#include <QPlainTextEdit>

#include "settings/settingskeys.h"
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
    SettingsKeys::writeBool(SettingsKeys::SourceColouring, enabled);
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
    connect(doc, &frmDoc::captionChanged, this, [this, doc] { apply(doc); });
    // Rich text moves the document to a new view, and plain text assigned over it to another.
    connect(doc->rtbText(), &RichTextBox::ViewChanged, this, [this, doc] { apply(doc); });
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

bool SourceColouring::isColoured(const frmDoc *doc) const
{
    // Only plain documents: a rich one shows its own formatting.
    return doc && m_enabled && !doc->rtbText()->isRich();
}

QString SourceColouring::statusText(const frmDoc *doc) const
{
    return isColoured(doc) ? sourceKindName(kindOf(doc)) : QString();
}

void SourceColouring::apply(frmDoc *doc)
{
    if (!doc)
        return;
    const SourceKind kind = isColoured(doc) ? kindOf(doc) : SourceKind::None;
    LazyHighlighter *h = ViewportColouring::highlighterOf(doc->rtbText()->view());
    if (!h && kind != SourceKind::None)
        if (auto *plain = qobject_cast<QPlainTextEdit *>(doc->rtbText()->view()))
            h = ViewportColouring::attach(plain);
    if (h)
        h->setKind(kind);
    emit statusChanged(doc);
}
