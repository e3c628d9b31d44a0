#pragma once

#include <QString>

// The language a plain document is coloured as; None leaves it plain.
enum class SourceKind { None, Html, Css, JavaScript, Php, Xml };

// Decided from the file name's ending; unknown endings are not coloured.
SourceKind sourceKindForFileName(const QString &fileName);
// The name shown in the status bar ("HTML", "CSS", ...); empty for None.
QString sourceKindName(SourceKind kind);
// The kind a name of sourceKindName() stands for; None for any other text.
SourceKind sourceKindFromName(const QString &name);
