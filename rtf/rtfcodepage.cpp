#include "rtf/rtfcodepage.h"

#include "platform/cp1250.h"

#include <QByteArray>
#include <QStringDecoder>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t k1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool fillFromDecoder(int codePage, char16_t *high)
{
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

} // namespace

RtfCodePage::RtfCodePage(int codePage)
    : m_codePage(codePage)
{
    if (codePage == 1252) {
        for (int i = 0; i < 128; ++i)
            m_high[i] = i < 32 ? k1252[i] : char16_t(0x80 + i);
        return;
    }
    if (codePage != 1250 && fillFromDecoder(codePage, m_high))
        return;
    m_codePage = DefaultCodePage;
    for (int i = 0; i < 128; ++i)
        m_high[i] = Cp1250::charFor((unsigned char)(0x80 + i)).unicode();
}

QChar RtfCodePage::decode(unsigned char byte) const
{
    return byte < 0x80 ? QChar(byte) : QChar(m_high[byte - 0x80]);
}

int RtfCodePage::findAnsiCodePage(QStringView rtf)
{
    // The header ends where the first text run begins; the font table is far enough.
    const QStringView head = rtf.left(4096);
    const qsizetype at = head.indexOf(u"\\ansicpg");
    if (at < 0)
        return DefaultCodePage;
    qint64 value = 0;
    qsizetype i = at + 8;
    int digits = 0;
    while (i < rtf.size() && rtf[i].isDigit() && rtf[i].unicode() < 128 && digits < 6) {
        value = value * 10 + (rtf[i].unicode() - '0');
        ++i;
        ++digits;
    }
    return digits ? int(value) : DefaultCodePage;
}
