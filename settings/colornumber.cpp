/*
 * Converts colour numbers to and from settings text, QColor and HTML hex strings, reading the top
 * bit as a system-colour flag whose low byte picks a palette role.
 */
#include "settings/colornumber.h"

namespace ColorNumber {

// Accepts both signed and unsigned 32-bit text, so "4294967295" and "-1" both give the same bits,
// -1.
std::optional<qint32> parse(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < -2147483648LL || value > 4294967295LL)
        return std::nullopt;
    return qint32(quint32(value));
}

static QPalette::ColorRole systemRole(int index)
{
    // Windows system colour indexes mapped to the nearest palette role.
    switch (index) {
    case 5: return QPalette::Base;            // window background
    case 8: return QPalette::Text;            // window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;         // button face
    case 18: return QPalette::ButtonText;
    case 17: return QPalette::PlaceholderText; // grey text
    case 16: return QPalette::Mid;            // button shadow
    case 20: return QPalette::Light;          // button highlight
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
    }
}

QColor toColor(qint32 number, const QPalette &palette)
{
    const quint32 u = quint32(number);
    // Only the low byte names the system colour; an unmapped index falls back to the palette's
    // Window colour.
    if (u & 0x80000000u)
        return palette.color(systemRole(int(u & 0xFF)));
    // Red sits in the low byte: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

qint32 fromColor(const QColor &color)
{
    return qint32(quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16);
}

QString ColorToHtml(qint32 number)
{
    const quint32 u = quint32(number);
    // Bytes go out red first, so 0x00FF8040 becomes "#4080FF"; the top byte is ignored.
    return QStringLiteral("#%1%2%3")
        .arg(u & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((u >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((u >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace ColorNumber
