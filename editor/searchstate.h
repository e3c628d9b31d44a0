#pragma once

#include <QString>

// What the find and replace windows remember between uses; 1 searches downward.
struct SearchState
{
    int findDirection = 1;
    int replaceDirection = 1;
    QString findText;
    QString replaceText;
};

SearchState &searchState();
