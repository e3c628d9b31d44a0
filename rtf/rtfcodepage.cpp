/*
 * Turns RTF bytes of a given code page into text. Single-byte pages map 0x80..0xFF through a
 * 128-entry table, which is built in for 1252, filled from a Qt decoder for others, or else taken
 * from Cp1250. Double-byte pages and UTF-8 collect bytes in m_pending until a character is
 * complete and decode it with a stateless QStringDecoder. feed takes one byte at a time, and flush
 * ends a character cut short. decode converts a whole buffer without touching that state.
 * findAnsiCodePage reads the page number from the RTF header.
 */
#include "rtf/rtfcodepage.h"

#include "platform/cp1250.h"

#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t k1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The lead bytes from leadFirst to leadLast begin a two-byte character; sequenceLength reads them.
struct MultiByte
{
    int codePage;
    const char *decoder;
    unsigned char leadFirst;
    unsigned char leadLast;
};

// The decoders' Windows variants: plain EUC-KR, for one, lacks most of 949's pairs.
const MultiByte kDoubleByte[] = {
    {932, "windows-932", 0x81, 0xFC},  // Shift-JIS; 0xA0..0xDF are single half-width kana
    {936, "windows-936", 0x81, 0xFE},  // GBK
    {949, "windows-949", 0x81, 0xFE},  // Unified Hangul
    {950, "windows-950", 0x81, 0xFE},  // Big5
};
constexpr int kUtf8 = 65001;

// No trail byte of the double-byte code pages lies below this.
constexpr unsigned char kLowestTrail = 0x40;

// In code page 932, bytes 0xA0..0xDF fall inside the lead range but stand alone.
bool isShiftJisSingle(int codePage, unsigned char byte)
{
    return codePage == 932 && byte >= 0xA0 && byte <= 0xDF;
}

bool fillFromDecoder(int codePage, char16_t *high)
{
    // Decodes each high byte on its own and resets the decoder between bytes. It fails if Qt lacks
    // the decoder or if a byte does not give exactly one UTF-16 unit, as a double-byte lead does.
    const QByteArray name = "windows-" + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return false;
    for (int i = 0; i < 128; ++i) {
        const char byte = char(0x80 + i);
        const QString s = decoder.decode(QByteArray(1, byte));
        decoder.resetState();
        if (s.size() != 1)
            return false; // a multi-byte code page: not decodable byte by byte
        high[i] = s.at(0).unicode();
    }
    return true;
}

// One whole character, not a replacement and not a control character.
bool isOneCharacter(const QString &s)
{
    // A surrogate pair counts as one character.
    if (s.size() == 2)
        return s.at(0).isHighSurrogate() && s.at(1).isLowSurrogate();
    return s.size() == 1 && s.at(0) != QChar::ReplacementCharacter && s.at(0).unicode() >= 0x20;
}

} // namespace

RtfCodePage::RtfCodePage(int codePage)
    : m_codePage(codePage)
{
    // A double-byte or UTF-8 page whose decoder Qt cannot open falls back to the single-byte path.
    for (const MultiByte &mb : kDoubleByte) {
        if (mb.codePage == codePage) {
            m_kind = Kind::DoubleByte;
            m_leadFirst = mb.leadFirst;
            m_leadLast = mb.leadLast;
            m_decoderName = mb.decoder;
        }
    }
    if (codePage == kUtf8) {
        m_kind = Kind::Utf8;
        m_decoderName = "UTF-8";
    }
    if (m_kind != Kind::SingleByte) {
        if (decoder().isValid())
            return;
        m_kind = Kind::SingleByte;
        m_decoderName = nullptr;
        m_decoder.reset();
    }
    if (codePage == 1252) {
        for (int i = 0; i < 128; ++i)
            m_high[i] = i < 32 ? k1252[i] : char16_t(0x80 + i);
        return;
    }
    // 1250 and any page the decoder cannot fill both end on the Cp1250 table, and m_codePage
    // becomes DefaultCodePage.
    if (codePage != 1250 && fillFromDecoder(codePage, m_high))
        return;
    m_codePage = DefaultCodePage;
    for (int i = 0; i < 128; ++i)
        m_high[i] = Cp1250::charFor((unsigned char)(0x80 + i)).unicode();
}

RtfCodePage::RtfCodePage(const RtfCodePage &other)
{
    *this = other;
}

RtfCodePage &RtfCodePage::operator=(const RtfCodePage &other)
{
    if (this == &other)
        return *this;
    m_codePage = other.m_codePage;
    m_kind = other.m_kind;
    m_leadFirst = other.m_leadFirst;
    m_leadLast = other.m_leadLast;
    m_decoderName = other.m_decoderName;
    std::copy(std::begin(other.m_high), std::end(other.m_high), std::begin(m_high));
    m_pending = other.m_pending;
    m_expected = other.m_expected;
    // Copies do not share a decoder; each one opens its own on first use.
    m_decoder.reset(); // opened again when needed
    return *this;
}

RtfCodePage::~RtfCodePage() = default;

QStringDecoder &RtfCodePage::decoder()
{
    // A stateless decoder keeps each pending sequence's decode independent of the last.
    if (!m_decoder)
        m_decoder = std::make_unique<QStringDecoder>(m_decoderName, QStringDecoder::Flag::Stateless);
    return *m_decoder;
}

// Gives the number of bytes in the character this byte begins. Under 949, 0xB0 gives 2, and under
// 932, 0xB1 gives 1 (kana). In UTF-8, 0xE2 gives 3, while 0xC0, 0xC1, 0xF5 and above, and lone
// continuation bytes give 0.
int RtfCodePage::sequenceLength(unsigned char lead) const
{
    if (lead < 0x80)
        return 1;
    if (m_kind == Kind::DoubleByte)
        return lead >= m_leadFirst && lead <= m_leadLast && !isShiftJisSingle(m_codePage, lead) ? 2 : 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0; // never the start of a UTF-8 character
}

void RtfCodePage::decodePending(QString *out)
{
    const auto first = (unsigned char)m_pending.at(0);
    if (m_pending.size() == 1 && first < 0x80) {
        *out += QChar(first);
    } else {
        // Anything other than one whole character, such as an unmapped pair or a control
        // character, becomes U+FFFD.
        const QString s = decoder().decode(m_pending);
        *out += isOneCharacter(s) ? s : QString(QChar::ReplacementCharacter);
    }
    m_pending.clear();
    m_expected = 0;
}

void RtfCodePage::feed(unsigned char byte, QString *out)
{
    if (m_kind == Kind::SingleByte) {
        *out += byte < 0x80 ? QChar(byte) : QChar(m_high[byte - 0x80]);
        return;
    }
    if (!m_pending.isEmpty()) {
        // A UTF-8 continuation byte must be 10xxxxxx. A double-byte trail only needs to be at
        // least 0x40.
        const bool fits = m_kind == Kind::Utf8 ? (byte & 0xC0) == 0x80 : byte >= kLowestTrail;
        if (fits) {
            m_pending += char(byte);
            if (m_pending.size() == m_expected)
                decodePending(out);
            return;
        }
        // The character was cut short; the byte begins something new.
        flush(out);
    }
    const int length = sequenceLength(byte);
    // A byte that can never start a character gives U+FFFD and leaves nothing pending.
    if (length == 0) {
        *out += QChar(QChar::ReplacementCharacter);
        return;
    }
    m_pending += char(byte);
    m_expected = length;
    if (length == 1)
        decodePending(out);
}

void RtfCodePage::flush(QString *out)
{
    // An incomplete sequence becomes a single U+FFFD, however many bytes it had collected.
    if (m_pending.isEmpty())
        return;
    m_pending.clear();
    m_expected = 0;
    *out += QChar(QChar::ReplacementCharacter);
}

QString RtfCodePage::decode(QByteArrayView bytes) const
{
    // Multi-byte pages decode the whole buffer with a fresh decoder, so m_pending from feed is
    // neither used nor changed.
    if (m_kind != Kind::SingleByte) {
        QStringDecoder whole(m_decoderName);
        return whole.decode(bytes);
    }
    // Each byte makes one QChar, so the text has exactly as many characters as there are bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char b : bytes) {
        const auto byte = (unsigned char)b;
        *out++ = byte < 0x80 ? QChar(byte) : QChar(m_high[byte - 0x80]);
    }
    return text;
}

int RtfCodePage::findAnsiCodePage(QStringView rtf)
{
    // The header ends where the first text run begins; the font table is far enough.
    const QStringView head = rtf.left(4096);
    const qsizetype at = head.indexOf(u"\\ansicpg");
    if (at < 0)
        return DefaultCodePage;
    qint64 value = 0;
    // "\\ansicpg" is 8 characters long, so the digits start at at + 8. For example,
    // "\\ansicpg1250" gives 1250.
    qsizetype i = at + 8;
    int digits = 0;
    // Reads at most 6 digits and only ASCII ones, because isDigit also accepts digits of other
    // scripts. The digits may run past the 4096-character head. A keyword without digits gives
    // DefaultCodePage.
    while (i < rtf.size() && rtf[i].isDigit() && rtf[i].unicode() < 128 && digits < 6) {
        value = value * 10 + (rtf[i].unicode() - '0');
        ++i;
        ++digits;
    }
    return digits ? int(value) : DefaultCodePage;
}
