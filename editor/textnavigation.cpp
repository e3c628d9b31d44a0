/*
 * Moves a RichTextBox's caret and reshapes its lines, working in the Qt document's block positions
 * and converting each to the box's own positions with toModel before setting the selection. The
 * go-to-line prompt is parsed by GoToLine, a pair jump asks PairJump for the partner's position,
 * and shifting hands the block texts to LineIndent and writes the result back as one replacement.
 */
#include "editor/textnavigation.h"

#include "editor/gotoline.h"
#include "editor/lineindent.h"
#include "editor/pairjump.h"
#include "editor/richtextbox.h"
#include "platform/services.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace TextNavigation {

void askForLine(RichTextBox &box)
{
    // Blocks are the lines, so the block count bounds the prompt and the caret's block number plus
    // one is the default answer.
    const int lines = box.document()->blockCount();
    const int current = box.textCursor().blockNumber() + 1;
    const std::optional<QString> answer =
        services().inputText(GoToLine::prompt(lines), QStringLiteral("Přejít na řádek"), QString::number(current));
    if (!answer)
        return;
    const GoToLine::Target target = GoToLine::parse(*answer, lines);
    // A refused answer with an empty message is dropped without a warning.
    if (!target.ok) {
        if (!target.message.isEmpty())
            services().message(target.message, Services::Buttons::Ok, Services::Icon::Warning);
        return;
    }
    goToLine(box, target.line, target.column);
}

void goToLine(RichTextBox &box, int line, int column)
{
    const QTextDocument *document = box.document();
    const QTextBlock block = document->findBlockByNumber(std::clamp(line, 1, document->blockCount()) - 1);
    if (!block.isValid())
        return;
    const int index = std::clamp(column, 1, block.length()) - 1;
    box.setSelStart(box.toModel(block.position() + index));
    box.setFocus();
}

bool goToPartner(RichTextBox &box)
{
    const std::optional<int> target = PairJump::target(box.document(), box.textCursor().position());
    if (!target)
        return false;
    box.setSelStart(box.toModel(*target));
    return true;
}

void shiftLines(RichTextBox &box, bool in)
{
    const QTextCursor c = box.textCursor();
    const QTextDocument *document = box.document();
    const QTextBlock startBlock = document->findBlock(c.selectionStart());
    const QTextBlock endBlock = document->findBlock(c.selectionEnd());
    // The selection end's offset in its block and whether anything is selected go to LineIndent,
    // which decides the first and last line to shift.
    const LineIndent::LineRange range =
        LineIndent::selectedLines(startBlock.blockNumber(), endBlock.blockNumber(),
                                  c.selectionEnd() - endBlock.position(), c.hasSelection());
    QStringList lines;
    for (QTextBlock b = document->findBlockByNumber(range.first); b.isValid() && b.blockNumber() <= range.last;
         b = b.next())
        lines << b.text();
    const QStringList shifted = in ? LineIndent::indented(lines) : LineIndent::unindented(lines);
    // When shifting changes no line, the document and the selection are left untouched.
    if (shifted == lines)
        return;
    const QTextBlock last = document->findBlockByNumber(range.last);
    const qint64 from = box.toModel(document->findBlockByNumber(range.first).position());
    // The range stops before the last block's separator, so only the lines' text is replaced, and
    // the shifted lines are rejoined with CR LF.
    const qint64 to = box.toModel(last.position() + last.length() - 1);
    const QString text = shifted.join(QLatin1String("\r\n"));
    box.replaceRange(from, to - from, text);
    // The lines stay selected, so that the next step moves them again.
    box.setSelStart(from);
    box.setSelLength(text.size());
}

} // namespace TextNavigation
