#pragma once

#include <QStringView>

// Kinds of HTML elements the editing aids need to tell apart. Names compare without
// letter case.
namespace HtmlNames {

// Elements without an end tag (br, img, input, ...).
bool isVoid(QStringView name);
// Phrasing elements that stand inside a line of text (a, em, span, img, ...).
bool isInline(QStringView name);
// Elements whose content is not markup (script, style).
bool isRawText(QStringView name);

} // namespace HtmlNames
