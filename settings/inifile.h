#pragma once

#include <QString>

// The settings file in the layout of private-profile INI files. Every call opens the file at
// that moment; nothing is cached. The file is Windows-1250 with CR LF (a file starting with a
// UTF-8 BOM is read and written as UTF-8).
namespace Ini {

// Value of key in section, or def when the file, section or key is missing; cut to 255 characters.
QString read(const QString &path, const QString &section, const QString &key, const QString &def);

// Creates file, section and key when missing, replaces an existing value and keeps every other
// line as it was. Returns false when the file cannot be replaced (the old file stays whole) or
// when a name or the value holds a line break, which would break the file's layout.
bool write(const QString &path, const QString &section, const QString &key, const QString &value);

// "True"/"False" in any letter case, or any number (0 false, other true); *ok false otherwise.
bool toBool(const QString &text, bool *ok);

} // namespace Ini
