#pragma once

#include "colour/sourcekind.h"

#include <QStringView>
#include <QVector>

// What a run of characters is, for colouring. Text is never reported.
enum class SourceToken : quint8 {
    Text,
    Tag,
    AttributeName,
    AttributeValue,
    Entity,
    Comment,
    Doctype,
    CData,
    Keyword,
    String,
    Number,
    Selector,
    Property,
    AtRule,
    PhpDelimiter,
    Variable,
};
inline constexpr int kSourceTokenCount = 16;

// Everything a line's colouring depends on besides the line itself: the state at the end
// of the previous line. Small and comparable, so that an editor can cache one per line and
// stop recolouring where a line ends in the same state as before.
struct SourceState
{
    quint8 markup = 0; // where in the markup (text, inside a tag, a comment, script data, ...)
    quint8 code = 0;   // the embedded or whole-file script or style sheet lexer's state
    quint8 php = 0;    // 0 outside PHP
    quint8 flags = 0;  // the tag being read opens script or style, or closes

    quint32 packed() const { return quint32(markup) | quint32(code) << 8 | quint32(php) << 16 | quint32(flags) << 24; }
    static SourceState unpacked(quint32 v)
    {
        return SourceState{quint8(v), quint8(v >> 8), quint8(v >> 16), quint8(v >> 24)};
    }
    bool operator==(const SourceState &o) const { return packed() == o.packed(); }
    bool operator!=(const SourceState &o) const { return !(*this == o); }
};

struct SourceSpan
{
    int start;
    int length;
    SourceToken token;
};

struct LineColouring
{
    QVector<SourceSpan> spans; // in order, not overlapping, neighbours of one token merged
    SourceState end;
};

// Colours one line (without its line break) that starts in the given state.
LineColouring colourLine(SourceKind kind, QStringView line, SourceState start);
// The same pass without the spans: only the state at the line's end.
SourceState lineEndState(SourceKind kind, QStringView line, SourceState start);
// Where a line that starts in this state starts, for readers of markup that skip lexing a
// line they will not look into.
bool startsInRawText(SourceState state); // a script or style element's content
bool startsInTag(SourceState state);
