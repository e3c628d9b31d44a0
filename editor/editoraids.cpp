/*
 * Attaches editing aids to each adopted document window and sets them up again whenever the
 * window's text view is replaced. apply() is the one place that prepares a view: it makes this
 * object the viewport's event filter, sets wrapping and zoom, and for plain views adds the caret
 * highlights and adds or removes the line-number gutter. Wrap and zoom are dynamic properties on
 * the window; line numbers and the wrap default are kept in the settings. The event filter turns
 * Ctrl+wheel into zoom and passes dropped local files to the drop handler.
 */
#include "editor/editoraids.h"

#include "settings/settingskeys.h"
#include "editor/carethighlights.h"
#include "editor/frmdoc.h"
#include "editor/lineindent.h"
#include "editor/linenumbergutter.h"
#include "editor/richtextbox.h"
#include "editor/textview.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>

namespace {

const char kWrap[] = "lantoraWrap";
const char kZoom[] = "lantoraZoom";

// The filter watches the viewport, so the owning window is found by walking up its parents.
frmDoc *documentOf(QObject *object)
{
    for (QObject *o = object; o; o = o->parent()) {
        if (auto *doc = qobject_cast<frmDoc *>(o))
            return doc;
    }
    return nullptr;
}

// The switch is stored as the text True or False.
bool writeBool(const SettingKey &key, bool on)
{
    return SettingsKeys::write(key, on ? QStringLiteral("True") : QStringLiteral("False"));
}

} // namespace

EditorAids::EditorAids(QObject *parent) : QObject(parent)
{
    m_lineNumbers = SettingsKeys::readBool(SettingsKeys::LineNumbers);
}

void EditorAids::adopt(frmDoc *doc)
{
    if (m_docs.contains(doc))
        return;
    m_docs.removeAll(nullptr);
    m_docs.append(doc);
    // A new window starts with the last stored wrap choice.
    doc->setProperty(kWrap, SettingsKeys::readBool(SettingsKeys::WordWrap));
    RichTextBox *box = doc->rtbText();
    // A replaced view is a new widget without the old one's filter, wrap mode, zoom or aids, so
    // apply() runs again.
    connect(box, &RichTextBox::ViewChanged, this, [this, doc] { apply(doc); });
    connect(box, &RichTextBox::KeyDown, this, [this, doc](int *keyCode, int shift) { onKeyDown(doc, keyCode, shift); });
    apply(doc);
}

void EditorAids::apply(frmDoc *doc)
{
    QAbstractScrollArea *view = doc->rtbText()->view();
    view->viewport()->installEventFilter(this);
    const bool wrap = wraps(doc);
    if (auto *plainEdit = qobject_cast<QPlainTextEdit *>(view))
        plainEdit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    else if (auto *rich = qobject_cast<QTextEdit *>(view))
        rich->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    applyZoom(doc);

    auto *plain = dynamic_cast<PlainView *>(view);
    if (!plain)
        return;
    // Looked up among direct children only, so a view gets at most one highlighter and one gutter
    // however often apply() runs.
    if (!plain->findChild<CaretHighlights *>(QString(), Qt::FindDirectChildrenOnly))
        new CaretHighlights(plain);
    auto *gutter = plain->findChild<LineNumberGutter *>(QString(), Qt::FindDirectChildrenOnly);
    if (m_lineNumbers && !gutter)
        new LineNumberGutter(plain);
    else if (!m_lineNumbers && gutter)
        gutter->remove();
}

void EditorAids::setLineNumbers(bool on)
{
    m_lineNumbers = on;
    writeBool(SettingsKeys::LineNumbers, on);
    m_docs.removeAll(nullptr);
    for (const QPointer<frmDoc> &doc : std::as_const(m_docs))
        apply(doc);
}

bool EditorAids::wraps(const frmDoc *doc) const
{
    return doc && doc->property(kWrap).toBool();
}

void EditorAids::setWraps(frmDoc *doc, bool on)
{
    doc->setProperty(kWrap, on);
    writeBool(SettingsKeys::WordWrap, on);
    apply(doc);
}

int EditorAids::zoom(const frmDoc *doc) const
{
    return doc ? doc->property(kZoom).toInt() : 0;
}

void EditorAids::zoomBy(frmDoc *doc, int steps)
{
    doc->setProperty(kZoom, zoom(doc) + steps);
    applyZoom(doc);
}

void EditorAids::resetZoom(frmDoc *doc)
{
    doc->setProperty(kZoom, 0);
    applyZoom(doc);
}

void EditorAids::applyZoom(frmDoc *doc)
{
    RichTextBox *box = doc->rtbText();
    QWidget *view = box->view();
    const int steps = zoom(doc);
    if (steps == 0) {
        // Back to the control's own font; a font set again lays a long text out again.
        if (view->testAttribute(Qt::WA_SetFont))
            view->setFont(QFont());
        return;
    }
    QFont f = box->font();
    // Never below a readable size nor beyond what fits a window.
    const double size = std::clamp(f.pointSizeF() + steps, 4.0, 400.0);
    // The stored steps are corrected to what the clamp allowed, so zooming back does not first
    // have to undo steps beyond the limit. Example: a 10 pt font with steps -8 gives 4 pt and
    // stores -6.
    doc->setProperty(kZoom, int(size - f.pointSizeF()));
    f.setPointSizeF(size);
    view->setFont(f);
}

void EditorAids::onKeyDown(frmDoc *doc, int *keyCode, int shift)
{
    // Only Enter (13), alone or with Shift (bit 1); any other modifier bit leaves the key to the
    // box.
    if (*keyCode != 13 || (shift & ~1) != 0)
        return;
    RichTextBox *box = doc->rtbText();
    if (box->isRich() || !SettingsKeys::readBool(SettingsKeys::KeepIndent))
        return;
    const QTextCursor c = box->textCursor();
    const QTextBlock block = c.block();
    const int caretInLine = c.selectionStart() - block.position();
    // The indentation comes only from the text before the caret. Example: Enter in "    foo|bar"
    // inserts a break followed by four spaces.
    const QString indent = LineIndent::leadingWhitespace(block.text().left(std::max(caretInLine, 0)));
    *keyCode = 0;
    box->setSelText(QStringLiteral("\r\n") + indent);
}

QList<QUrl> EditorAids::localUrls(const QMimeData *data)
{
    QList<QUrl> urls;
    if (!data || !data->hasUrls())
        return urls;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            urls << url;
    }
    return urls;
}

bool EditorAids::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            break;
        frmDoc *doc = documentOf(watched);
        if (!doc)
            break;
        // One wheel notch is 120 units. Smaller deltas give 0 steps, but the event is still
        // consumed, so Ctrl+wheel never scrolls.
        const int steps = wheel->angleDelta().y() / 120;
        if (steps != 0)
            zoomBy(doc, steps);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // A drag is accepted only when it carries local files and a handler is set; otherwise the
        // viewport handles it as usual.
        if (localUrls(drag->mimeData()).isEmpty() || !m_drop)
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QList<QUrl> urls = localUrls(drop->mimeData());
        if (urls.isEmpty() || !m_drop)
            break;
        drop->acceptProposedAction();
        m_drop(urls);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
