/*
 * Converts between bytes and text for the offered encodings and answers questions about them.
 * kRows ties each encoding to its display name, label, aliases and, for some single-byte code
 * pages, a 128-entry table of the characters of bytes 0x80 to 0xFF. Windows-1250 and Latin-1 build
 * their tables on first use. Decoding reads such a table directly. Encoding uses a 65536-entry
 * reverse table for each row, built once under std::call_once. Reading UTF-8 turns each invalid
 * byte into one character at kKeptByteBase plus that byte, and encodeUtf8Keeping writes each such
 * character back as that byte.
 */
#include "editor/textencoding.h"

#include "platform/cp1250.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <mutex>

namespace {

// Characters of the bytes 0x80 to 0xFF; 0 marks a byte the code page leaves undefined.
using CodePageTable = std::array<char16_t, 128>;

// Indexed by byte minus 0x80, like every CodePageTable.
constexpr CodePageTable kIso8859_2 = {{
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087,
    0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
}};

constexpr CodePageTable kWindows1252 = {{
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
}};

constexpr CodePageTable kCp852 = {{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
}};

constexpr CodePageTable kKoi8R = {{
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524,
    0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590,
    0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7,
    0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556,
    0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565,
    0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9,
    0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E,
    0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E,
    0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
}};

constexpr CodePageTable kWindows1251 = {{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
}};

// One offered encoding. A null table means tableOf supplies the table, or that the encoding is not
// single-byte.
struct Row
{
    TextEncoding encoding;
    const char *name;
    const char *label;
    const CodePageTable *table; // single-byte code pages
    const char *aliases;        // more names a declaration or the detector may use, ';'-separated
};

const CodePageTable &windows1250Table()
{
    // Built once from Cp1250::charFor, so decoding and encoding agree with the program's own
    // Windows-1250 mapping.
    static const CodePageTable table = [] {
        CodePageTable t{};
        for (int b = 0x80; b < 0x100; ++b)
            t[b - 0x80] = Cp1250::charFor(static_cast<unsigned char>(b)).unicode();
        return t;
    }();
    return table;
}

// The order here is the order offered() lists. fromLabel checks rows top to bottom, so a label
// shared by two rows picks the earlier one: "utf-16" gives Utf16Le.
const Row kRows[] = {
    {TextEncoding::Utf8, "UTF-8", "utf-8", nullptr, "utf8;unicode-1-1-utf-8"},
    {TextEncoding::Utf8Bom, "UTF-8 s BOM", "utf-8", nullptr, ""},
    {TextEncoding::Utf16Le, "UTF-16 LE", "utf-16", nullptr, "utf-16le"},
    {TextEncoding::Utf16Be, "UTF-16 BE", "utf-16", nullptr, "utf-16be"},
    {TextEncoding::Windows1250, "Windows-1250", "windows-1250", nullptr, "cp1250;x-cp1250"},
    {TextEncoding::Iso8859_2, "ISO-8859-2", "iso-8859-2",  &kIso8859_2,
     "iso8859-2;iso_8859-2;iso_8859-2:1987;latin2;l2;csisolatin2;iso-ir-101"},
    {TextEncoding::Iso8859_1, "ISO-8859-1", "iso-8859-1", nullptr,
     "iso8859-1;iso_8859-1;iso_8859-1:1987;latin1;l1;csisolatin1;iso-ir-100"},
    {TextEncoding::Windows1252, "Windows-1252", "windows-1252", &kWindows1252, "cp1252;x-cp1252"},
    {TextEncoding::Cp852, "CP852 (DOS)", "ibm852", &kCp852, "cp852;852;csPCp852"},
    {TextEncoding::Koi8R, "KOI8-R", "koi8-r", &kKoi8R, "koi8;koi;cskoi8r"},
    {TextEncoding::Windows1251, "Windows-1251", "windows-1251", &kWindows1251, "cp1251;x-cp1251"},
};

const Row &rowOf(TextEncoding encoding)
{
    for (const Row &row : kRows) {
        if (row.encoding == encoding)
            return row;
    }
    // An encoding with no row is treated as the first row, UTF-8.
    return kRows[0];
}

// Latin-1 is the identity, Windows-1250 the program's own table.
const CodePageTable &tableOf(TextEncoding encoding)
{
    // Identity mapping: byte 0xE9 decodes to U+00E9.
    static const CodePageTable latin1 = [] {
        CodePageTable t{};
        for (int b = 0x80; b < 0x100; ++b)
            t[b - 0x80] = char16_t(b);
        return t;
    }();
    if (encoding == TextEncoding::Windows1250)
        return windows1250Table();
    if (encoding == TextEncoding::Iso8859_1)
        return latin1;
    const CodePageTable *table = rowOf(encoding).table;
    // The Unicode rows have no table and fall back to Latin-1 here; only reverseOf ever asks for
    // them.
    return table ? *table : latin1;
}

char16_t charOf(const CodePageTable &table, unsigned char byte)
{
    // The low half is ASCII in every table used here.
    if (byte < 0x80)
        return byte;
    const char16_t ch = table[byte - 0x80];
    // A byte whose entry is 0 decodes to the code point of the same number, so 0x9D becomes
    // U+009D. Decoding never fails.
    return ch ? ch : char16_t(byte);
}

// Unicode to byte over the whole BMP, built on first use; 0 means "no byte".
using ReverseTable = std::array<unsigned char, 0x10000>;

const ReverseTable &reverseOf(TextEncoding encoding)
{
    // One slot per row, filled lazily, so only encodings that are actually written pay for their
    // 64 KiB table.
    static std::unique_ptr<ReverseTable> tables[std::size(kRows)];
    static const auto build = [](TextEncoding e) {
        auto reverse = std::make_unique<ReverseTable>();
        reverse->fill(0);
        const CodePageTable &table = tableOf(e);
        // Each high byte is stored under the character it decodes to, undefined bytes included. If
        // two bytes decode alike, the higher byte wins. Characters below 0x80 are never looked up
        // here, so 0 stays free to mean "no byte".
        for (int b = 0x80; b < 0x100; ++b)
            (*reverse)[charOf(table, static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
        return reverse;
    };
    static std::once_flag once[std::size(kRows)];
    // The row's position in kRows indexes both the table and its once_flag. Unknown encodings
    // share row 0 through rowOf.
    const std::size_t index = std::size_t(&rowOf(encoding) - kRows);
    // call_once makes concurrent first uses build the table once, and the others wait for it.
    std::call_once(once[index], [&] { tables[index] = build(encoding); });
    return *tables[index];
}

// Case-insensitive comparison of a label with a Latin-1 literal.
bool ascii(QStringView a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Length of the valid UTF-8 sequence at p (1 for ASCII), 0 when the byte starts none.
int sequenceLength(const unsigned char *p, const unsigned char *end)
{
    // Applies the UTF-8 well-formedness rules. E0 80 80 is rejected because E0 needs a second byte
    // from A0, ED A0 80 because ED allows at most 9F, and F4 90 because F4 allows at most 8F.
    const unsigned char b = *p;
    if (b < 0x80)
        return 1;
    int length;
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 fall through to the final else and are never valid, since they could only start
    // overlong forms.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data counts as invalid.
    if (end - p < length)
        return 0;
    // Only the second byte has a narrowed range; the others must simply be continuation bytes 80
    // to BF.
    if (p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

} // namespace

namespace TextEncodings {

const QList<TextEncoding> &offered()
{
    // Built once from kRows, so both the list and its order come from that table.
    static const QList<TextEncoding> list = [] {
        QList<TextEncoding> l;
        for (const Row &row : kRows)
            l << row.encoding;
        return l;
    }();
    return list;
}

QString name(TextEncoding encoding)
{
    return QString::fromLatin1(rowOf(encoding).name);
}

QString label(TextEncoding encoding)
{
    return QString::fromLatin1(rowOf(encoding).label);
}

std::optional<TextEncoding> fromLabel(QStringView label)
{
    // Surrounding spaces are ignored; an all-space label gives nullopt.
    const QStringView wanted = label.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const Row &row : kRows) {
        // The BOM row is never picked from a label, so "utf-8" always gives plain Utf8.
        if (row.encoding == TextEncoding::Utf8Bom)
            continue;
        // The label, the display name or any alias matches, without letter case. "Latin1" gives
        // Iso8859_1 through its aliases.
        if (ascii(wanted, row.label) || ascii(wanted, row.name))
            return row.encoding;
        const QString aliases = QString::fromLatin1(row.aliases);
        for (const QStringView alias : QStringView(aliases).split(u';', Qt::SkipEmptyParts)) {
            if (wanted.compare(alias, Qt::CaseInsensitive) == 0)
                return row.encoding;
        }
    }
    return std::nullopt;
}

bool isSingleByte(TextEncoding encoding)
{
    // Only the four Unicode encodings are multi-byte; every other value, present or future, counts
    // as single-byte.
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        return false;
    default:
        return true;
    }
}

QString decodeSingleByte(TextEncoding encoding, QByteArrayView bytes)
{
    const CodePageTable &table = tableOf(encoding);
    // Exactly one character per byte, so the text is allocated at full length and filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes)
        *out++ = QChar(charOf(table, static_cast<unsigned char>(c)));
    return text;
}

// Appends to *out rather than replacing it, so callers can encode a text in pieces.
bool encodeSingleByte(TextEncoding encoding, QStringView text, QByteArray *out)
{
    const ReverseTable &reverse = reverseOf(encoding);
    const qsizetype start = out->size();
    // One byte per QChar is the most a single-byte encoding can take, so the buffer is sized once
    // up front.
    out->resize(start + text.size());
    char *to = out->data() + start;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            *to++ = char(u);
            continue;
        }
        // A surrogate half finds no byte here, so characters outside the BMP always fail.
        const unsigned char b = reverse[u];
        if (!b) {
            // On failure *out keeps what it held plus the bytes encoded before the failing
            // character, and false is returned.
            out->truncate(to - out->constData());
            return false;
        }
        *to++ = char(b);
    }
    return true;
}

// Counts valid multi-byte sequences and invalid bytes, and records the first invalid offset, so a
// detector can judge whether bytes are UTF-8. For example, C3 A9 41 C0 gives multiByte 1, invalid
// 1 and firstInvalid 3.
Utf8Census censusUtf8(QByteArrayView bytes, qsizetype limit)
{
    Utf8Census census;
    const auto *begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *p = begin;
    // The limit bounds only where sequences may start.
    const unsigned char *end = begin + std::min(bytes.size(), limit);
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        // A sequence starting before the limit is still checked against the real end, so one
        // crossing the limit counts as valid.
        const int length = sequenceLength(p, begin + bytes.size());
        if (length == 0) {
            if (census.firstInvalid < 0)
                census.firstInvalid = p - begin;
            ++census.invalid;
            // Only the bad byte is consumed; the next byte is examined afresh, so a stray
            // continuation byte counts as a second invalid byte.
            ++p;
        } else {
            ++census.multiByte;
            p += length;
        }
    }
    return census;
}

// Decodes valid runs of bytes in bulk with fromUtf8. Each byte that starts no valid sequence
// becomes one QChar of kKeptByteBase plus the byte. With such a byte in the middle, the text is
// the valid run before it, the byte's character, then the decoded rest.
QString decodeUtf8Keeping(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    const auto *begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *end = begin + bytes.size();
    const unsigned char *run = begin; // start of the valid bytes not yet decoded
    const auto flush = [&](const unsigned char *upTo) {
        if (upTo > run)
            text += QString::fromUtf8(reinterpret_cast<const char *>(run), upTo - run);
    };
    for (const unsigned char *p = begin; p < end;) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int length = sequenceLength(p, end);
        if (length) {
            p += length;
            continue;
        }
        // The valid bytes before the bad one are decoded first, so characters keep their order.
        flush(p);
        text += QChar(char16_t(kKeptByteBase + *p));
        // The next run of valid bytes starts after the kept byte.
        run = ++p;
    }
    flush(end);
    return text;
}

// The inverse of decodeUtf8Keeping: characters that isKeptByte accepts become their single byte,
// and everything between them is ordinary UTF-8.
QByteArray encodeUtf8Keeping(QStringView text)
{
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // A character right after a high surrogate is the low half of a real pair, not a kept
        // byte, and is left to toUtf8.
        if (!isKeptByte(ch) || (i > 0 && text[i - 1].isHighSurrogate()))
            continue;
        bytes += text.sliced(run, i - run).toUtf8();
        bytes += char(ch.unicode() - kKeptByteBase);
        run = i + 1;
    }
    // With no kept bytes at all, the text is converted in one call.
    if (run == 0)
        return text.toUtf8();
    bytes += text.sliced(run).toUtf8();
    return bytes;
}

std::optional<Unencodable> firstUnencodable(QStringView crlfText, TextEncoding encoding)
{
    const bool singleByte = isSingleByte(encoding);
    const ReverseTable *reverse = singleByte ? &reverseOf(encoding) : nullptr;
    qsizetype line = 1;
    for (qsizetype i = 0; i < crlfText.size(); ++i) {
        const QChar ch = crlfText[i];
        const char16_t u = ch.unicode();
        if (u == '\n') {
            ++line;
            continue;
        }
        if (u < 0x80)
            continue;
        bool fits;
        char32_t character = u;
        // A valid surrogate pair is judged as one code point; a lone surrogate is judged as
        // itself.
        if (ch.isHighSurrogate() && i + 1 < crlfText.size() && crlfText[i + 1].isLowSurrogate())
            character = QChar::surrogateToUcs4(ch, crlfText[i + 1]);
        if (singleByte) {
            // Single-byte encodings cover only the BMP, and a pair is reported as its full code
            // point.
            fits = character <= 0xFFFF && (*reverse)[u] != 0;
        } else if (encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Bom) {
            // A lone surrogate has no UTF-8 form, unless it stands for a byte kept from the file.
            fits = !ch.isSurrogate() || character > 0xFFFF || isKeptByte(ch);
        } else {
            // UTF-16 can write every character except a kept byte, which comes only from UTF-8 and
            // would not round-trip.
            fits = !isKeptByte(ch) || character > 0xFFFF;
        }
        if (!fits)
            return Unencodable{character, i, line};
        // Skips the low half of a pair just accepted, so it is not judged again.
        if (character > 0xFFFF)
            ++i;
    }
    return std::nullopt;
}

} // namespace TextEncodings
