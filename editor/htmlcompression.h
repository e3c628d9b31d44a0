#pragma once

#include <QString>

// The two whole-text rewrites of the Document menu. Each is a fixed sequence of exact
// text replacements over the plain text; neither knows any HTML syntax.
namespace HtmlCompression {

// Joins the lines and squeezes tabs and runs of spaces.
QString compress(const QString &text);
// Breaks the text after every ">" and after every "; ".
QString decompress(const QString &text);

// One pass: every occurrence of `find`, left to right without overlapping, becomes
// `with`; what a replacement produces is not searched again. Linear in the text.
QString replaceAll(const QString &text, QStringView find, QStringView with);

} // namespace HtmlCompression
