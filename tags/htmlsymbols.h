#pragma once

#include <QString>

// The symbols chart: the Windows-1250 characters 33 to 255 and their numeric references.
namespace HtmlSymbols {

constexpr int kFirst = 33;
constexpr int kLast = 255;
constexpr int kColumns = 21;
constexpr int kButtonTwips = 375;

// The character the code stands for in Windows-1250; empty for the codes it leaves undefined.
QString caption(int code);
bool defined(int code);
// "&#0" + the character's Unicode number + ";": a browser reads numeric references as
// Unicode, so the code-page number would name another character (č is 232 in the code page
// but 269 in Unicode).
QString reference(int code);
// The reference of a character as shown in the preview; empty for text that is not one
// character of the chart.
QString referenceOf(const QString &character);
int column(int code);
int row(int code);

} // namespace HtmlSymbols
