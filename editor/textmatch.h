#pragma once

#include <QStringView>

// The one rule by which the editor finds a text: a plain substring search, optionally
// case-insensitive, and with "whole word" a hit that has no letter or digit right before
// or right after it (a line break, a space, punctuation or the text's edge is a boundary).
namespace TextMatch {

bool isWordCharacter(QChar c);
bool isWholeWord(QStringView text, qsizetype at, qsizetype length);

// First hit at or after `from`, -1 when there is none.
qsizetype find(QStringView text, QStringView needle, qsizetype from, Qt::CaseSensitivity cs,
               bool wholeWord);

} // namespace TextMatch
