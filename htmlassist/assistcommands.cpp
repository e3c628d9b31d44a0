/*
 * Runs the HTML editing commands on a RichTextBox. Each command reads the caret or selection from
 * the box's QTextCursor and works out document positions. It then edits through the box's own
 * selection and replace calls, converting positions with toModel where TagEditing results are
 * used. Expanded text is given CR LF breaks and the indentation of its line before it is inserted.
 */
#include "htmlassist/assistcommands.h"

#include "editor/richtextbox.h"
#include "htmlassist/abbreviation.h"
#include "htmlassist/tagediting.h"
#include "platform/services.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace AssistCommands {

namespace {

QString leadingWhitespace(const QString &line)
{
    int i = 0;
    while (i < line.size() && (line.at(i) == u' ' || line.at(i) == u'\t'))
        ++i;
    return line.left(i);
}

// The expansion as the document holds it: CR LF breaks, each new line indented like the
// line the abbreviation stood on.
QString inDocument(const QString &text, const QString &indent)
{
    QString out = text;
    // For example, "ul>li" expanded on a line indented by two spaces puts the li line at those two
    // spaces plus one tab.
    return out.replace(u'\n', QStringLiteral("\r\n") + indent);
}

} // namespace

QString textBefore(const QTextDocument *document, int position, int max)
{
    // QTextCursor needs a non-const document, but this cursor only reads.
    QTextCursor c(const_cast<QTextDocument *>(document));
    c.setPosition(std::max(0, position - max));
    c.setPosition(position, QTextCursor::KeepAnchor);
    // Block breaks come out of selectedText as U+2029, the paragraph separator.
    return c.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

QString expandAbbreviation(RichTextBox &box)
{
    const QTextCursor cursor = box.textCursor();
    // The indent is taken only from the part of the line before the selection start.
    const QString indent = leadingWhitespace(cursor.block().text().left(cursor.selectionStart() - cursor.block().position()));
    qint64 start = box.SelStart();
    qint64 length = box.SelLength();
    Abbreviation::Expansion e;
    if (length > 0) {
        const std::optional<QString> abbreviation = services().inputText(
            QStringLiteral("Zkratka, do které se výběr obalí:"), QStringLiteral("Rozvinout zkratku"), QString());
        // A cancelled prompt returns an empty status, so no message is shown.
        if (!abbreviation)
            return QString();
        QStringList lines = box.SelText().split(QStringLiteral("\r\n"));
        // A selection ending in a line break would leave a final empty line; it is dropped unless
        // it is the only one.
        if (lines.size() > 1 && lines.last().isEmpty())
            lines.removeLast();
        e = Abbreviation::expand(*abbreviation, lines);
    } else {
        const QTextBlock block = cursor.block();
        const int column = cursor.position() - block.position();
        const QString abbreviation = Abbreviation::before(QStringView(block.text()).left(column), column);
        e = Abbreviation::expand(abbreviation);
        // The replaced range is exactly the abbreviation that ends at the caret.
        start -= abbreviation.size();
        length = abbreviation.size();
    }
    if (!e.ok)
        return e.message;
    box.replaceRange(start, length, inDocument(e.text, indent));
    // The caret offset is measured on re-indented text, so the CR LF breaks and indents before it
    // are counted.
    box.setSelStart(start + inDocument(e.text.left(e.caret), indent).size());
    return QString();
}

bool selectElement(RichTextBox &box)
{
    const QTextCursor c = box.textCursor();
    const auto element = TagEditing::around(box.document(), c.selectionStart(), c.selectionEnd());
    if (!element)
        return false;
    // TagEditing gives document positions; toModel turns them into the positions that the
    // selection calls use.
    const qint64 start = box.toModel(element->start);
    box.setSelStart(start);
    box.setSelLength(box.toModel(element->end) - start);
    return true;
}

bool removeTags(RichTextBox &box)
{
    const QTextCursor c = box.textCursor();
    const auto e = TagEditing::around(box.document(), c.selectionStart(), c.selectionEnd());
    if (!e)
        return false;
    // Model positions before anything moves; the end tag goes first so the start stays put.
    const qint64 start = box.toModel(e->start);
    const qint64 startTagEnd = box.toModel(e->startTagEnd);
    const qint64 endTagStart = box.toModel(e->endTagStart);
    const qint64 end = box.toModel(e->end);
    // An element without an end tag loses only its start tag.
    if (end > endTagStart)
        box.replaceRange(endTagStart, end - endTagStart, QString());
    {
        // While step lives, the start-tag removal joins the undo step of the end-tag removal.
        const RichTextBox::SameStep step(box);
        box.replaceRange(start, startTagEnd - start, QString());
    }
    box.setSelStart(start);
    return true;
}

} // namespace AssistCommands
