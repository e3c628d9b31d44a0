#pragma once

#include <QString>
#include <QUrl>

// The page the live preview shows while the user types: the current text, made to resolve
// its relative links against the document's folder although it is read from a copy in the
// program's cache folder.
namespace LivePreviewPage {

// Larger texts refresh only on demand: writing and laying out such a page on every pause
// would keep the disk and the renderer busy for little use.
inline constexpr qsizetype kMaxChars = 5 * 1024 * 1024;

// Pause after the last change before the preview follows.
inline constexpr int kPauseMs = 500;

inline bool followsSize(qsizetype chars) { return chars <= kMaxChars; }

// `text` with a <base href> of `folder` (a folder address ending in "/") put before
// anything the page holds, unless the page names a base of its own or `folder` is empty (a
// document never saved). A <meta http-equiv="refresh"> is made inert: the copy would
// otherwise reload itself, or leave the text being typed for another page.
QString compose(const QString &text, const QUrl &folder);

// The folder of a saved document's file, as an address ending in "/".
QUrl folderOf(const QString &documentPath);

// An element of the page by its tag name and its number among the elements of that name,
// the way the page's script finds it again (getElementsByTagName(name)[index]).
struct ElementRef
{
    QString name; // lower case; empty: no element
    int index = 0;
    bool operator==(const ElementRef &o) const { return name == o.name && index == o.index; }
};

// The element whose start tag is the last one before `caret` (a caret inside a tag is in
// it). Comments and the text of script, style, textarea and title are not markup.
ElementRef elementAt(const QString &text, qsizetype caret);
// Just after the start tag of the element (where elementAt finds it again); -1 when the text
// has no such element.
qsizetype insideElement(const QString &text, const ElementRef &element);

} // namespace LivePreviewPage
