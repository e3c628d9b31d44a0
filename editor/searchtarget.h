#pragma once

#include <QString>
#include <QtGlobal>

// What find and replace need of a document's text control. Positions are the editor's
// model: 0-based indexes into the text in which a line break is the two characters
// CR LF. Lines are the text split at its line breaks, without them.
class SearchTarget
{
public:
    virtual ~SearchTarget() = default;

    virtual int lineCount() const = 0;
    // The line a position stands on; a position past the end is on the last line.
    virtual int lineOf(qint64 position) const = 0;
    virtual qint64 lineStart(int line) const = 0;
    virtual QString lineText(int line) const = 0;

    virtual qint64 textLength() const = 0;
    virtual qint64 selStart() const = 0;
    virtual qint64 selLength() const = 0;
    virtual void select(qint64 start, qint64 length) = 0;
    // Replaces [position, position + length) as one change; the caret ends after the new text.
    virtual void replace(qint64 position, qint64 length, const QString &text) = 0;

    // Brackets a run of many replacements so that the control lays itself out once.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};
