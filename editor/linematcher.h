#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <optional>

// What to look for in every line of many files: a plain text (case, whole word) or a
// Perl-like regular expression, and what a match is replaced by.
struct LineQuery
{
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool regex = false;
    // With a regular expression, \1 or $1 ... stand for its groups, $0 or \0 for the match.
    QString replacement;
};

struct LineMatch
{
    qsizetype start = 0;
    qsizetype length = 0;
};

class LineMatcher
{
public:
    // Nothing, with the reason in Czech, for an empty text or a regular expression that
    // does not compile.
    static std::optional<LineMatcher> make(const LineQuery &query, QString *error);

    // Every match in one line, left to right, none overlapping. A regular expression that
    // backtracks without end is stopped by the engine and finds nothing there.
    QList<LineMatch> matches(QStringView line) const;
    // The line with every match replaced.
    QString replaced(QStringView line) const;
    // The first match that begins at `from` or later, and what it is replaced by.
    std::optional<LineMatch> firstFrom(QStringView line, qsizetype from, QString *replacement = nullptr) const;
    // The last match that begins at `upTo` or earlier.
    std::optional<LineMatch> lastUpTo(QStringView line, qsizetype upTo) const;
    const LineQuery &query() const { return m_query; }

private:
    LineQuery m_query;
    QRegularExpression m_regex;
};
