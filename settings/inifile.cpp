#include "settings/inifile.h"

#include "platform/fileaccess.h"
#include "platform/cp1250.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int kMaxValueLength = 255;
// A settings file is a few hundred bytes; anything this large is not one and is left alone.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The raw lines of the file without their line ends; untouched lines are written back
// byte for byte.
struct IniLines
{
    bool utf8 = false;
    QByteArrayList lines;
};

enum class Loaded { Missing, Ok, Unreadable };

Loaded load(const QString &path, IniLines *ini)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Loaded::Missing;
    if (!info.isFile() || info.size() > kMaxFileBytes)
        return Loaded::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Loaded::Unreadable;
    QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileBytes)
        return Loaded::Unreadable;

    ini->utf8 = bytes.startsWith(kUtf8Bom);
    if (ini->utf8)
        bytes.remove(0, kUtf8Bom.size());
    // CR LF, lone LF and lone CR all end a line.
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        ini->lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        ini->lines.append(bytes.mid(start));
    return Loaded::Ok;
}

QString decodeLine(const IniLines &ini, const QByteArray &line)
{
    return ini.utf8 ? QString::fromUtf8(line) : Cp1250::decode(line);
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\v')
           || c == QLatin1Char('\f');
}

QString trimBlanks(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s.at(begin)))
        ++begin;
    while (end > begin && isBlank(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin);
}

struct Line
{
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    QString name;
    QString value;
};

Line parseLine(const QString &raw)
{
    Line line;
    const QString text = trimBlanks(raw);
    if (text.isEmpty() || text.startsWith(QLatin1Char(';')))
        return line;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = Line::Kind::Section;
            line.name = trimBlanks(text.mid(1, close - 1));
        }
        return line;
    }
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return line;
    line.name = trimBlanks(text.left(eq));
    if (line.name.isEmpty())
        return line;
    line.kind = Line::Kind::Key;
    line.value = trimBlanks(text.mid(eq + 1));
    return line;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value wrapped in a matching pair of double or single quotes loses them.
QString unquote(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QString cut(const QString &value)
{
    if (value.size() <= kMaxValueLength)
        return value;
    qsizetype n = kMaxValueLength;
    // Never leave half of a surrogate pair behind.
    if (value.at(n - 1).isHighSurrogate())
        --n;
    return value.left(n);
}

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0));
}

// Where the key sits in the lines: the first section of that name wins, and in it the first key.
struct Place
{
    qsizetype section = -1;     // index of the section's header line
    qsizetype key = -1;         // index of the key's line
    qsizetype lastContent = -1; // last non-blank line of the section
    QString keyName;            // the key as spelled in the file
};

Place find(const IniLines &ini, const QString &section, const QString &key)
{
    Place place;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        const Line line = parseLine(decodeLine(ini, ini.lines.at(i)));
        if (line.kind == Line::Kind::Section) {
            if (place.section >= 0)
                break;
            if (sameName(line.name, section)) {
                place.section = i;
                place.lastContent = i;
            }
            continue;
        }
        if (place.section < 0)
            continue;
        if (!trimBlanks(decodeLine(ini, ini.lines.at(i))).isEmpty())
            place.lastContent = i;
        if (line.kind == Line::Kind::Key && place.key < 0 && sameName(line.name, key)) {
            place.key = i;
            place.keyName = line.name;
        }
    }
    return place;
}

} // namespace

namespace Ini {

QString read(const QString &path, const QString &section, const QString &key, const QString &def)
{
    IniLines ini;
    if (load(path, &ini) != Loaded::Ok)
        return cut(def);
    const Place place = find(ini, section, key);
    if (place.key < 0)
        return cut(def);
    return cut(unquote(parseLine(decodeLine(ini, ini.lines.at(place.key))).value));
}

bool write(const QString &path, const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    if (sectionName.isEmpty() || keyName.isEmpty() || hasLineBreak(section) || hasLineBreak(key)
        || hasLineBreak(value) || keyName.contains(QLatin1Char('='))
        || keyName.startsWith(QLatin1Char('[')) || keyName.startsWith(QLatin1Char(';')))
        return false;

    IniLines ini;
    if (load(path, &ini) == Loaded::Unreadable)
        return false;

    const Place place = find(ini, sectionName, keyName);
    QStringList newLines;
    if (place.section < 0)
        newLines << QLatin1Char('[') + sectionName + QLatin1Char(']');
    newLines << (place.key >= 0 ? place.keyName : keyName) + QLatin1Char('=') + value;

    if (!ini.utf8) {
        bool lossy = false;
        for (const QString &line : std::as_const(newLines))
            Cp1250::encode(line, &lossy);
        if (lossy) {
            // Windows-1250 cannot hold the value: the file turns UTF-8 (with a BOM, so that it
            // reads back as UTF-8) instead of storing '?' in place of the characters.
            for (QByteArray &line : ini.lines)
                line = Cp1250::decode(line).toUtf8();
            ini.utf8 = true;
        }
    }
    QByteArrayList encoded;
    for (const QString &line : std::as_const(newLines))
        encoded << (ini.utf8 ? line.toUtf8() : Cp1250::encode(line));

    if (place.key >= 0) {
        ini.lines[place.key] = encoded.constFirst();
    } else if (place.section >= 0) {
        ini.lines.insert(place.lastContent + 1, encoded.constFirst());
    } else {
        ini.lines.append(encoded);
    }

    QByteArray bytes;
    if (ini.utf8)
        bytes = kUtf8Bom;
    for (const QByteArray &line : std::as_const(ini.lines)) {
        bytes += line;
        bytes += "\r\n";
    }
    return writeOwnFile(path, bytes).ok();
}

bool toBool(const QString &text, bool *ok)
{
    const QString t = trimBlanks(text);
    bool valid = true;
    bool result = false;
    if (sameName(t, QStringLiteral("True"))) {
        result = true;
    } else if (sameName(t, QStringLiteral("False"))) {
        result = false;
    } else {
        static const QRegularExpression number(
            QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
        valid = number.match(t).hasMatch();
        if (valid) {
            // Any digit other than 0 before the exponent makes the number non-zero.
            const qsizetype e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
            const QString mantissa = e < 0 ? t : t.left(e);
            for (QChar c : mantissa) {
                if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
                    result = true;
            }
        }
    }
    if (ok)
        *ok = valid;
    return valid && result;
}

} // namespace Ini
