/*
 * Keeps the plain view's extra selections current. A single-shot timer gathers edit and caret
 * signals into one refresh(), which lays a band under the caret's line and then adds the matching
 * tag pair or, failing that, the bracket pair. It replaces all extra selections at once.
 */
#include "editor/carethighlights.h"

#include "editor/bracketmatcher.h"
#include "editor/editorcolours.h"
#include "editor/tagmatcher.h"
#include "editor/textview.h"

#include <QTimer>

namespace {

QTextEdit::ExtraSelection span(QTextDocument *document, int from, int to, const QColor &background)
{
    QTextEdit::ExtraSelection s;
    s.cursor = QTextCursor(document);
    s.cursor.setPosition(from);
    s.cursor.setPosition(to, QTextCursor::KeepAnchor);
    s.format.setBackground(background);
    return s;
}

} // namespace

CaretHighlights::CaretHighlights(PlainView *view) : QObject(view), m_view(view)
{
    setObjectName(QStringLiteral("caretHighlights"));
    m_pending = new QTimer(this);
    m_pending->setSingleShot(true);
    connect(m_pending, &QTimer::timeout, this, &CaretHighlights::refresh);
    // While the text changes (typing, a replace) the look-up waits for a pause; a caret that
    // only moves is answered at once.
    connect(view->document(), &QTextDocument::contentsChanged, this, [this] {
        // Typing also moves the caret. While this flag is set, that move does not replace the 150
        // ms wait with an immediate one.
        m_edited = true;
        m_pending->start(kTypingPauseMs);
    });
    connect(view, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_edited)
            m_pending->start(0);
    });
    // The first highlights come once the event loop runs, not inside the constructor.
    m_pending->start(0);
}

void CaretHighlights::refresh()
{
    m_pending->stop();
    // Cleared here, so the first caret move after the pause is answered at once again.
    m_edited = false;
    if (!m_view)
        return;
    QTextDocument *document = m_view->document();
    const QPalette palette = m_view->palette();
    const QColor base = palette.color(QPalette::Base);
    QList<QTextEdit::ExtraSelection> selections;

    QTextEdit::ExtraSelection line;
    line.format.setBackground(EditorColours::currentLine(base, palette.color(QPalette::Text)));
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.cursor = m_view->textCursor();
    // Without a selection the full-width band covers only the caret's line, even when text is
    // selected.
    line.cursor.clearSelection();
    selections << line;

    const int caret = m_view->textCursor().position();
    const QColor match = EditorColours::matchBackground(base, palette.color(QPalette::Highlight));
    if (const auto tag = TagMatcher::find(document, caret)) {
        selections << span(document, tag->own.start, tag->own.end, match);
        selections << span(document, tag->partner.start, tag->partner.end, match);
    } else if (const auto bracket = BracketMatcher::find(document, caret)) {
        selections << span(document, bracket->at, bracket->at + 1, match);
        selections << span(document, bracket->partner, bracket->partner + 1, match);
    }
    m_view->setExtraSelections(selections);
}
