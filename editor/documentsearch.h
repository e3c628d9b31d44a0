#pragma once

#include "editor/linematcher.h"
#include "editor/searchstate.h"

#include <QString>
#include <QtGlobal>

class SearchTarget;

// Find and replace on one document's text, with the program-wide search state. The
// windows and messages around it belong to the commands; this is the arithmetic.
class DocumentSearch
{
public:
    explicit DocumentSearch(SearchTarget &target) : m_target(target) {}

    // One search with the slot's text, case and direction. A repeated search (the caret
    // where the last one left it) continues one character after the occurrence it found;
    // a fresh one starts at the caret, towards the end including an occurrence at the
    // caret, towards the start including one that begins just before it. Selects the
    // occurrence and returns true; otherwise leaves the selection. Never wraps.
    bool search(SearchSlot slot);

    // Replaces a non-empty selection with `with`, whatever it holds. Towards the start the
    // caret then stands before the new text, so the next search does not find it again.
    // With a regular expression that matches the whole selection, its groups are filled in.
    void replaceSelection(const QString &with, int direction, const LineMatcher *regex = nullptr);

    // Replaces a non-empty selection, then every occurrence from the start of the text,
    // each as one change. The search resumes after each inserted text, so it ends even
    // when `with` holds `find`, and it never touches the text the selection became.
    // Returns the number of replacements.
    qint64 replaceAll(const QString &find, const QString &with, bool matchCase);
    // The same with a regular expression, which matches within one line.
    qint64 replaceAll(const LineMatcher &regex);

    // The matcher for a slot's regular expression; nothing, with the reason, when it is invalid.
    static std::optional<LineMatcher> regexFor(const QString &pattern, bool matchCase, const QString &with,
                                               QString *error);

private:
    struct Hit
    {
        qint64 at = -1;
        qint64 length = 0;
        QString replacement;
    };
    Hit regexForward(const LineMatcher &regex, qint64 from) const;
    Hit regexBackward(const LineMatcher &regex, qint64 from) const;
    // The selection is exactly what the expression finds where it begins.
    bool selectionMatches(const LineMatcher &regex, QString *filled) const;

    SearchTarget &m_target;
};
