/*
 * Reads and writes single keys of Lantix.ini through Ini, checking each stored text against the
 * key's type and range. The typed readers go through usable, which swaps an unparsable or
 * out-of-range text for the key's default, and then parse the chosen text again. Their value_or(0)
 * fallback is reached only when the default itself fails the check.
 */
#include "settings/settingskeys.h"

#include "settings/colornumber.h"

#include <cmath>

namespace SettingsKeys {

namespace {

// Integer keys parse with toInt, so "2.5" fails instead of being rounded; Number keys parse as
// double. Example: ToolsWeb_Width "7000" is above 6195, so the result is nullopt.
std::optional<double> number(const SettingKey &k, const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    const double value = k.type == SettingType::Integer ? double(t.toInt(&ok)) : t.toDouble(&ok);
    // toDouble reads "nan" and "inf"; neither is a size.
    if (!ok || !std::isfinite(value) || value < k.low || value > k.high)
        return std::nullopt;
    return value;
}

// The stored text when valid, otherwise the default.
QString usable(const SettingKey &k)
{
    const QString text = read(k);
    return isValid(k, text) ? text : QString::fromUtf8(k.defaultValue);
}

} // namespace

QString read(const SettingKey &k)
{
    return Ini::read(path(), QString::fromLatin1(k.section), QString::fromLatin1(k.key),
                     QString::fromUtf8(k.defaultValue));
}

bool write(const SettingKey &k, const QString &value)
{
    return Ini::write(path(), QString::fromLatin1(k.section), QString::fromLatin1(k.key), value);
}

bool writeBool(const SettingKey &k, bool value)
{
    return write(k, value ? QStringLiteral("True") : QStringLiteral("False"));
}

// A stored text that fails isValid counts as not stored, matching the typed readers, which ignore
// it.
bool isStored(const SettingKey &k)
{
    // A value no key could hold tells a missing key from a stored default.
    const QString missing(QChar(0xFFFF));
    const QString text = Ini::read(path(), QString::fromLatin1(k.section), QString::fromLatin1(k.key), missing);
    return text != missing && isValid(k, text);
}

bool isValid(const SettingKey &k, const QString &text)
{
    switch (k.type) {
    case SettingType::Text:
        return true;
    case SettingType::Integer:
    case SettingType::Number:
        return number(k, text).has_value();
    case SettingType::Bool: {
        bool ok = false;
        Ini::toBool(text, &ok);
        return ok;
    }
    case SettingType::Color:
        return ColorNumber::parse(text).has_value();
    }
    return false;
}

int readInt(const SettingKey &k)
{
    return int(number(k, usable(k)).value_or(0));
}

double readNumber(const SettingKey &k)
{
    return number(k, usable(k)).value_or(0);
}

bool readBool(const SettingKey &k)
{
    // No ok pointer is needed, because usable has already chosen the text to use.
    return Ini::toBool(usable(k), nullptr);
}

qint32 readColor(const SettingKey &k)
{
    return ColorNumber::parse(usable(k)).value_or(0);
}

} // namespace SettingsKeys
