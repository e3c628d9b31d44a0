#pragma once

#include <QTextBlock>
#include <QTextDocument>

// A QTextDocument's blocks as the lines of the CR LF position model (editor/crlfpositions.h).
// The searches ask for the same line several times in a row; the last block found is kept.
struct DocumentLines
{
    const QTextDocument *doc;
    mutable int cachedLine = -1;
    mutable QTextBlock cached;

    const QTextBlock &block(int line) const
    {
        if (line != cachedLine) {
            cached = doc->findBlockByNumber(line);
            cachedLine = line;
        }
        return cached;
    }
    int count() const { return doc->blockCount(); }
    qint64 start(int line) const { return block(line).position(); }
    qint64 length(int line) const { return block(line).length() - 1; }
    qint64 documentLength() const { return doc->characterCount() - 1; }
    int lineOf(qint64 position) const
    {
        cached = doc->findBlock(int(position));
        cachedLine = cached.blockNumber();
        return cachedLine;
    }
};

// Model index of a document position; the model's length when it lies past the text.
qint64 modelPosition(const QTextDocument &doc, int documentPosition);
// Text of document positions [from, to) with CR LF for each block separator.
QString modelTextOf(const QTextDocument &doc, int from, int to);
// First hit of a CR LF needle in the model range [from, to) by the one find rule
// (editor/textmatch.h); -1 when none. A needle without a break is searched line by line.
qint64 findInDocument(const QTextDocument &doc, const QString &needle, qint64 from, qint64 to,
                      Qt::CaseSensitivity cs, bool wholeWord);
