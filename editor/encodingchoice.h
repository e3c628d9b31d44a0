#pragma once

#include "editor/charsetdeclaration.h"
#include "editor/documentfile.h"

#include <optional>

// The decisions around an encoding change, without a window: what the status bar shows,
// the form a "save in encoding" writes, and what to ask before a save.
namespace EncodingChoice {

// "UTF-8 · LF", "Windows-1250 · CR LF".
QString statusText(const DocumentFormat &format);
QString lineEndName(LineEnds::Form form);

// Every break of the text written in `form`.
DocumentFormat withAllBreaks(const QString &crlfText, TextEncoding encoding, LineEnds::Form form);

// "Znak „→“ na řádku 3 nelze uložit v kódování Windows-1250." for the first character the
// encoding cannot hold; nothing when all fit.
std::optional<QString> unencodableText(const QString &crlfText, TextEncoding encoding);

// The page's declarations when one of them names another encoding than `writing`.
struct Mismatch
{
    QList<CharsetDeclaration> declarations;
    QString declared; // the first name that differs, as written
};
std::optional<Mismatch> declarationMismatch(QStringView crlfText, TextEncoding writing);

} // namespace EncodingChoice
