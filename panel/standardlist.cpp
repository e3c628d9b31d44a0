/*
 * Reads reference lists stored as Windows-1250 lines that put a bullet byte between an entry's
 * text and its description. It also builds the text that a chosen entry writes into the document.
 * parse cuts the bytes into lines and the lines into entries, and load adds the file handling
 * around it. elementLine and attributeLine build entry lines with the Unicode bullet. insertText
 * turns an entry into tags around the selection.
 */
#include "panel/standardlist.h"

#include "platform/cp1250.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

namespace {

constexpr char kBullet = char(0x95); // "•" in Windows-1250

// Empty elements of HTML 4.01 and HTML5: they have no end tag, so they never wrap.
const char *const kEmptyElements[] = {"AREA", "BASE", "BASEFONT", "BR", "COL", "EMBED", "FRAME",
                                      "HR", "IMG", "INPUT", "ISINDEX", "LINK", "META", "PARAM",
                                      "SOURCE", "TRACK", "WBR"};

// Texts starting "!D" and the listed names, compared case-sensitively, get no end tag.
bool isEmptyElement(const QString &text)
{
    if (text.startsWith(QLatin1String("!D")))
        return true;
    for (const char *name : kEmptyElements) {
        if (text == QLatin1String(name))
            return true;
    }
    return false;
}

} // namespace

namespace StandardList {

QList<StandardEntry> parse(const QByteArray &bytes)
{
    QList<StandardEntry> entries;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    while (start < size) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = size;
        // A CR before the LF is dropped, so CR LF and LF files give the same entries. A last line
        // without an LF ends at the end of the bytes.
        qsizetype lineEnd = end;
        if (lineEnd > start && bytes.at(lineEnd - 1) == '\r')
            --lineEnd;
        const QByteArrayView line(bytes.constData() + start, lineEnd - start);
        // Only the first bullet splits the line; any later ones stay in the description.
        const qsizetype bullet = line.indexOf(kBullet);
        if (bullet >= 0) {
            StandardEntry e;
            e.text = Cp1250::decode(line.first(bullet).toByteArray());
            e.description = Cp1250::decode(line.sliced(bullet + 1).toByteArray());
            // A text that starts with a space marks an attribute.
            e.icon = e.text.startsWith(QLatin1Char(' ')) ? StandardEntry::Attribute : StandardEntry::Element;
            entries.append(std::move(e));
        }
        start = end + 1;
    }
    return entries;
}

QList<StandardEntry> load(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {StandardEntry{QStringLiteral("void"), QStringLiteral("void"), StandardEntry::Element}};
    return parse(file.readAll());
}

bool isBlank(const QString &text)
{
    // An empty text counts as blank too, because all_of holds on an empty range.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

QString elementLine(const QString &element, const QString &description)
{
    // A blank description is stored as a single space.
    const QString desc = isBlank(description) ? QStringLiteral(" ") : description;
    return element + QChar(0x2022) + desc;
}

QString attributeLine(const QString &attribute, const QString &description)
{
    return elementLine(QStringLiteral(" - ") + attribute, description);
}

QString insertText(const QString &text, const QString &selection, bool htmlList)
{
    // Attribute texts lose their first two characters, so " - href" (as attributeLine builds it)
    // gives " href".
    if (text.startsWith(QLatin1Char(' ')))
        return text.mid(2);
    if (!htmlList)
        return text;
    // With selection "x": "BR" gives "<BR>", "!--" gives "<!--x -->", and "B" gives "<B>x</B>".
    if (isEmptyElement(text))
        return QLatin1Char('<') + text + QLatin1Char('>');
    if (text.startsWith(QLatin1String("!-")))
        return QLatin1Char('<') + text + selection + QStringLiteral(" -->");
    return QLatin1Char('<') + text + QLatin1Char('>') + selection + QStringLiteral("</") + text
        + QLatin1Char('>');
}

} // namespace StandardList
