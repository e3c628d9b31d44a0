/*
 * Converts between QTextDocument positions, where blocks are separated by one separator character,
 * and the CR LF model, where each break is two units; it also searches in model offsets.
 * CrLfPositions does the arithmetic, with DocumentLines as its source of line starts and lengths.
 * A needle without CR is matched block by block, and one with CR against the whole text rebuilt
 * with CR LF breaks.
 */
#include "editor/documentlines.h"

#include "editor/crlfpositions.h"
#include "editor/textmatch.h"

#include <QTextCursor>

#include <algorithm>

qint64 modelPosition(const QTextDocument &doc, int documentPosition)
{
    const QTextBlock block = doc.findBlock(documentPosition);
    // findBlock gives an invalid block past the last one, and such positions map to the model's
    // end.
    if (!block.isValid())
        return CrLfPositions::modelLength(DocumentLines{&doc});
    return CrLfPositions::toModel(documentPosition, block.blockNumber());
}

QString modelTextOf(const QTextDocument &doc, int from, int to)
{
    // characterCount includes the separator after the last block, which is not text.
    to = std::min(to, doc.characterCount() - 1); // the closing separator is not text
    if (to <= from)
        return {};
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    // selectedText gives U+2029 at each block boundary; CR LF in its place makes offsets in the
    // result match model offsets.
    return c.selectedText().replace(QChar(QChar::ParagraphSeparator), QLatin1String("\r\n"));
}

qint64 findInDocument(const QTextDocument &doc, const QString &needle, qint64 from, qint64 to,
                      Qt::CaseSensitivity cs, bool wholeWord)
{
    qint64 found = -1;
    if (!needle.contains(QLatin1Char('\r'))) {
        // Line by line: a hit never spans a break, and a break is a word boundary.
        const int startAt = int(CrLfPositions::toDocument(DocumentLines{&doc}, from));
        for (QTextBlock block = doc.findBlock(startAt); block.isValid(); block = block.next()) {
            // Stops once a block starts at or past the end of the range.
            if (CrLfPositions::toModel(block.position(), block.blockNumber()) >= to)
                break;
            // Only the block holding the start begins mid-line; later blocks are searched from 0.
            const int offset = std::max(0, startAt - block.position());
            const qsizetype at = TextMatch::find(block.text(), needle, offset, cs, wholeWord);
            if (at >= 0) {
                found = CrLfPositions::toModel(block.position() + at, block.blockNumber());
                break;
            }
        }
    } else {
        // A break in the needle spans blocks: search the model text itself.
        const QString all = modelTextOf(doc, 0, doc.characterCount() - 1);
        found = TextMatch::find(all, needle, from, cs, wholeWord);
    }
    // The hit must end within the range. A block-by-block hit that runs past `to` gives -1, since
    // the loop has already stopped.
    return found >= 0 && found + needle.size() <= to ? found : -1;
}
