#pragma once

#include <QtGlobal>

#include <algorithm>

// The editor's position model over a text stored one line per block (a QTextDocument):
// a model index counts every line break as the two characters CR LF, a document position
// counts it as one. Lines is any type with
//   int count() const;              number of lines (at least 1)
//   qint64 start(int line) const;   document position of the line's first character
//   qint64 length(int line) const;  characters of the line without its break
//   int lineOf(qint64 documentPosition) const;  the line holding a document position
//   qint64 documentLength() const;  characters of the text, one per break
// so that the arithmetic is tested without a document and costs a few O(log n) lookups on one.
namespace CrLfPositions {

// Model index of a document position on the given line.
inline qint64 toModel(qint64 documentPosition, int line)
{
    return documentPosition + line;
}

template <class Lines>
qint64 lineModelStart(const Lines &lines, int line)
{
    return lines.start(line) + line;
}

template <class Lines>
qint64 modelLength(const Lines &lines)
{
    return lines.documentLength() + lines.count() - 1;
}

// The line holding a model index: the last line whose model start is at or before it.
// A line's model start lies its line number past its document start, so the line of
// (model - guess) is a far better next guess than halving; halving takes over whenever
// a guess leaves the bracket (documents of nearly empty lines).
template <class Lines>
int lineOfModel(const Lines &lines, qint64 model)
{
    int lo = 0;
    int hi = lines.count() - 1;
    const qint64 documentEnd = lines.documentLength();
    int guess = lines.lineOf(std::clamp<qint64>(model, 0, documentEnd));
    for (int step = 0; lo < hi; ++step) {
        if (guess < lo || guess > hi || step % 4 == 3)
            guess = lo + (hi - lo + 1) / 2;
        if (lineModelStart(lines, guess) <= model) {
            if (guess == hi || lineModelStart(lines, guess + 1) > model)
                return guess;
            lo = guess + 1;
        } else {
            hi = guess - 1;
        }
        guess = lines.lineOf(std::clamp<qint64>(model - guess, 0, documentEnd));
    }
    return lo;
}

// Document position of a model index, clamped to the text. An index between the CR and
// the LF of a break maps to the end of its line, or with roundUp to the next line's start.
template <class Lines>
qint64 toDocument(const Lines &lines, qint64 model, bool roundUp = false)
{
    if (model <= 0)
        return 0;
    const int line = lineOfModel(lines, std::min(model, modelLength(lines)));
    const qint64 offset = model - lineModelStart(lines, line);
    const qint64 length = lines.length(line);
    if (offset <= length)
        return lines.start(line) + offset;
    if (roundUp && line + 1 < lines.count())
        return lines.start(line + 1);
    return lines.start(line) + length;
}

} // namespace CrLfPositions
