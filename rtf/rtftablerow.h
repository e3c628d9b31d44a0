#pragma once

#include <QTextFormat>

// A block property set on a paragraph that was one row of a table: its tabs separate the
// cells. The reader sets it and the writer writes such a block as a table row again.
constexpr int RtfTableRowProperty = QTextFormat::UserProperty + 0x2601;
