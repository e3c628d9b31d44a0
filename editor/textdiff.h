#pragma once

#include <QStringView>

// The run by which two texts differ: how many characters they share at the start (head)
// and, after that, at the end (tail). The runs between are what changed.
struct CommonEnds
{
    qsizetype head = 0;
    qsizetype tail = 0;
};

CommonEnds commonEnds(QStringView before, QStringView after);
