#pragma once

#include <QString>
#include <QtGlobal>

// One side of the search state (find, or find for replacing): the fields the search
// algorithm reads and writes, bound to the matching members of SearchState.
struct SearchSlot
{
    QString &String;
    int &MatchCase;   // 1 when the window's case box is ticked
    int &Direction;   // 1 towards the end, 0 towards the start
    bool &Restart;    // the next search is a fresh one
    qint64 &LastStart; // the caret just after the last search
    int &Regex;       // 1 when the text is a regular expression
};

// What the find and replace windows remember while the program runs. Find and replace
// keep separate texts and options so that F3 and F8 repeat their own last search.
struct SearchState
{
    QString FindString;
    int FindMatchCase = 0;
    int FindDirection = 0;
    bool FindRestart = false;
    qint64 FindLastStart = 0;
    int FindRegex = 0;

    QString ReplaceString;
    QString ReplaceWith;
    int ReplaceMatchCase = 0;
    int ReplaceDirection = 0;
    bool ReplaceRestart = false;
    qint64 ReplaceLastStart = 0;
    int ReplaceRegex = 0;

    SearchSlot find() { return {FindString, FindMatchCase, FindDirection, FindRestart, FindLastStart, FindRegex}; }
    SearchSlot replace()
    {
        return {ReplaceString, ReplaceMatchCase, ReplaceDirection, ReplaceRestart, ReplaceLastStart,
                ReplaceRegex};
    }

    // The messages of a search that found nothing more.
    static QString findFailedText(const QString &searched);
    static QString replaceFailedText(const QString &searched);
    static QString replaceAllDoneText(const QString &searched);
};

// The program-wide search state; the main frame sets both directions to 1 when it loads.
SearchState &searchState();
