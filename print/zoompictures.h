#pragma once

#include <QSize>
#include <QSizeF>

// Sizes of the print preview's page pictures: the page at one screen pixel per screen
// pixel's worth of paper ("100"), and the other zoom levels scaled from it.
namespace ZoomPictures {

constexpr int kLevels = 5;

// "150", "100", "75", "50", "25" for levels 1..5.
const char *levelCaption(int level);
int levelForCaption(const QString &caption);
// PicX: the printable area (in inches) on a screen of the given dots per inch.
QSize pageSize(const QSizeF &printableInches, double screenDpi);
// Pic1..Pic5: "150" has 1.5 times the page's area, the others scale each side.
QSize levelSize(const QSize &page, int level);

} // namespace ZoomPictures
