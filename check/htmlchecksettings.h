#pragma once

#include "app/settingskeys.h"
#include "check/htmlchecker.h"

// The HTML checker's options in the settings file's own section.
namespace HtmlCheckSettings {

inline constexpr SettingKey Xhtml{"HtmlCheck", "Xhtml", "False"};
inline constexpr SettingKey IndentSpaces{"HtmlCheck", "IndentSpaces", "2"};
inline constexpr SettingKey Accessibility{"HtmlCheck", "Accessibility", "0"};
inline constexpr SettingKey WrapColumn{"HtmlCheck", "WrapColumn", "0"};

inline HtmlCheckOptions read()
{
    HtmlCheckOptions o;
    o.xhtml = SettingsKeys::read(Xhtml).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    bool ok = false;
    const int indent = SettingsKeys::read(IndentSpaces).toInt(&ok);
    o.indentSpaces = ok ? std::clamp(indent, 0, 16) : 2;
    const int level = SettingsKeys::read(Accessibility).toInt(&ok);
    o.accessibility = ok ? std::clamp(level, 0, 3) : 0;
    const int wrap = SettingsKeys::read(WrapColumn).toInt(&ok);
    o.wrapColumn = ok ? std::max(wrap, 0) : 0;
    return o;
}

inline void write(const HtmlCheckOptions &o)
{
    SettingsKeys::write(Xhtml, o.xhtml ? QStringLiteral("True") : QStringLiteral("False"));
    SettingsKeys::write(IndentSpaces, QString::number(o.indentSpaces));
    SettingsKeys::write(Accessibility, QString::number(o.accessibility));
    SettingsKeys::write(WrapColumn, QString::number(o.wrapColumn));
}

} // namespace HtmlCheckSettings
