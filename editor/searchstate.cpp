/*
 * Builds the three messages shown when a search ends without a match, and holds the one
 * program-wide SearchState in a function-local static.
 */
#include "editor/searchstate.h"

namespace {

QString quoted(const char *lead, const QString &searched)
{
    // For example, searched text abc gives the lead followed by "abc" in straight double quotes.
    // The lead literals are UTF-8, so they are decoded with fromUtf8.
    return QString::fromUtf8(lead) + QLatin1Char('"') + searched + QLatin1Char('"');
}

} // namespace

QString SearchState::findFailedText(const QString &searched)
{
    return quoted("Nelze dále najít ", searched);
}

QString SearchState::replaceFailedText(const QString &searched)
{
    return quoted("Nelze dále nahrazovat ", searched);
}

QString SearchState::replaceAllDoneText(const QString &searched)
{
    return quoted("Nelze dále nahradit vše ", searched);
}

SearchState &searchState()
{
    static SearchState state;
    return state;
}
