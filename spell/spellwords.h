#pragma once

#include "colour/sourcekind.h"
#include "colour/sourcelexer.h"

#include <QString>
#include <QStringView>
#include <QVector>

// An element that set a language with its lang attribute, for the text inside it.
struct SpellScope
{
    QString element; // lower case
    QString lang;    // as written, may be empty
    bool operator==(const SpellScope &o) const { return element == o.element && lang == o.lang; }
};

// What a line's words depend on besides the line and the colouring lexer's state: where in
// the markup the previous line ended and which languages are in force. Compared to tell
// whether the lines after an edit need to be looked at again.
struct SpellContext
{
    enum class Place : quint8 { Text, Tag, Raw, Other };
    Place place = Place::Text;
    bool php = false;
    QVector<SpellScope> scopes; // outermost first

    // The tag being read (only while place is Tag).
    QString tag;
    bool closing = false;
    QString attribute;   // whose value the lexer reads now
    QString tagLang;     // the tag's lang value so far
    bool hasTagLang = false;
    QString tagName;     // the tag's name attribute value so far (for meta)

    // The language of text outside every scope is this empty string.
    QString language() const { return scopes.isEmpty() ? QString() : scopes.last().lang; }
    bool operator==(const SpellContext &o) const;
    bool operator!=(const SpellContext &o) const { return !(*this == o); }
};

// A word to look up; lang is the nearest lang attribute's value, empty for the default.
struct SpellWord
{
    int start;
    int length;
    QString lang;
    bool operator==(const SpellWord &o) const { return start == o.start && length == o.length && lang == o.lang; }
};

struct SpellLine
{
    QVector<SpellWord> words;
    SourceState lexEnd;
    SpellContext end;
};

// The words of human text in one line (without its line break) that starts in the given
// states: text between tags, and the values of alt, title, placeholder, label and a
// description meta's content. Never names, entities, comments, script, style, PHP, URLs,
// e-mail addresses or words with digits. A document of kind None is text throughout.
SpellLine spellWords(SourceKind kind, QStringView line, SourceState lex, const SpellContext &context);

// The words of a stretch of prose (no markup): the same word rules as above.
QVector<SpellWord> proseWords(QStringView text, int offset, const QString &lang);

// A line too long to look into (its words are skipped, and the user is told once).
bool isLongUncheckedLine(QStringView line);
