#pragma once

class QTextDocument;

// Qt lays a paragraph out again, from its itemisation on, whenever its glyphs are asked for
// after a layout (each paint, caret move or caret rectangle). For a line of megabytes (a
// minified page or script) that is seconds each time, so long lines keep their glyphs
// between layouts (about 40 bytes a character); short ones stay as Qt keeps them.
namespace LongLineLayouts {

constexpr int kLongLine = 20000;

// Keeps the glyphs of every long line of the document, now and after each edit.
void watch(QTextDocument *document);

} // namespace LongLineLayouts
