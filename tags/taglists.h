#pragma once

#include <QStringList>

// Value lists that several tag dialogs share.
namespace TagLists {

// "", "_blank", "_parent", "_self", "_top"
QStringList targets();
// An empty entry and the 130 MIME types, in the dialogs' order.
QStringList mimeTypes();
// "from" to "to" as decimal texts; with a leading empty entry when withEmpty.
QStringList numbers(int from, int to, bool withEmpty = false);
// Builds a list from a table of UTF-8 texts.
QStringList of(std::initializer_list<const char *> items);

} // namespace TagLists
