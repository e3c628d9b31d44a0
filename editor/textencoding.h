#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The encodings a document can be read and written in. Unicode forms go through Qt; the
// single-byte code pages through tables of our own, so that every byte comes back as it was:
// a byte a code page leaves undefined reads as the C1 control of the same number.
enum class TextEncoding {
    Utf8,
    Utf8Bom,
    Windows1250,
    Utf16Le, // with its byte-order mark
    Utf16Be, // with its byte-order mark
    Iso8859_2,
    Iso8859_1,
    Windows1252,
    Cp852,
    Koi8R,
    Windows1251,
};

namespace TextEncodings {

// In the order the choice lists them.
const QList<TextEncoding> &offered();

// "UTF-8", "UTF-8 s BOM", "Windows-1250", "ISO-8859-2", ...
QString name(TextEncoding encoding);
// What a page's declaration names: "utf-8", "windows-1250", "iso-8859-2", "ibm852", ...
QString label(TextEncoding encoding);
// A declaration's or a detector's name (any case, usual aliases); nothing when unknown.
std::optional<TextEncoding> fromLabel(QStringView label);

bool isSingleByte(TextEncoding encoding);

// Single-byte code pages only.
QString decodeSingleByte(TextEncoding encoding, QByteArrayView bytes);
// Appends the bytes of `text`; false (with what fits appended) when a character has no byte.
bool encodeSingleByte(TextEncoding encoding, QStringView text, QByteArray *out);

// A byte that is not UTF-8 is kept in the text as U+DC80..U+DCFF (a lone low surrogate never
// comes from valid UTF-8) and written back as that byte.
constexpr char16_t kKeptByteBase = 0xDC00;
inline bool isKeptByte(QChar ch) { return ch.unicode() >= 0xDC80 && ch.unicode() <= 0xDCFF; }

// Bytes not valid as UTF-8 counted in the first `limit` bytes, next to the characters of two or
// more bytes that are.
struct Utf8Census
{
    qsizetype multiByte = 0;
    qsizetype invalid = 0;
    qsizetype firstInvalid = -1;
};
Utf8Census censusUtf8(QByteArrayView bytes, qsizetype limit);
// UTF-8 with every invalid byte kept (see kKeptByteBase).
QString decodeUtf8Keeping(QByteArrayView bytes);
// UTF-8, kept bytes written back as themselves.
QByteArray encodeUtf8Keeping(QStringView text);

// The first character of `crlfText` the encoding cannot hold, with its 1-based line.
struct Unencodable
{
    char32_t character = 0;
    qsizetype index = 0;
    qsizetype line = 0;
};
std::optional<Unencodable> firstUnencodable(QStringView crlfText, TextEncoding encoding);

} // namespace TextEncodings
