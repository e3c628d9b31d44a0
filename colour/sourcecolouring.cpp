/*
 * Decides for each document window whether its plain text is coloured and as which source kind,
 * and applies that to the view's LazyHighlighter. A switch tied to the SourceColouring setting
 * calls apply() for the windows it follows. A never-saved document takes its kind from a dynamic
 * property set by setNewDocumentKind(); any other document takes it from the file name in its
 * caption.
 */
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

SourceColouring::SourceColouring(QObject *parent)
    : QObject(parent), m_switch(this, SettingsKeys::SourceColouring, [this](frmDoc *doc) { apply(doc); })
{
}

void SourceColouring::setNewDocumentKind(frmDoc *doc, SourceKind kind)
{
    doc->setProperty(kNewKind, int(kind));
    if (m_switch.follows(doc))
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
    return doc && m_switch.isEnabled() && !doc->rtbText()->isRich();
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
    // A highlighter is attached only when colouring is wanted. An existing one is set to None to
    // take its colours off, for example when the setting is switched off or the text becomes rich.
    if (!h && kind != SourceKind::None)
        if (auto *plain = qobject_cast<QPlainTextEdit *>(doc->rtbText()->view()))
            h = ViewportColouring::attach(plain);
    if (h)
        h->setKind(kind);
    emit statusChanged(doc);
}
