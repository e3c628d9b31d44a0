#include "editor/searchstate.h"

SearchState &searchState()
{
    static SearchState state;
    return state;
}
