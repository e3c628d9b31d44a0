#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One line of a reference list: "text•description" in Windows-1250 with CR LF.
struct StandardEntry
{
    enum Icon { Element = 1, Attribute = 2 };

    QString text;
    QString description;
    Icon icon = Element;

    bool operator==(const StandardEntry &o) const
    {
        return text == o.text && description == o.description && icon == o.icon;
    }
};

namespace StandardList {

// Entries in the file's order. A line without a bullet (an empty line, a stray line) has
// no text to take and gives no entry.
QList<StandardEntry> parse(const QByteArray &bytes);

// The entries of a data file, or the single "void" entry when there is no such file.
QList<StandardEntry> load(const QString &path);

// True for an empty text or one of spaces only (the options window's "nothing typed").
bool isBlank(const QString &text);

// The list's text for an entry as the options window writes it.
QString elementLine(const QString &element, const QString &description);
QString attributeLine(const QString &attribute, const QString &description);

// What a double click on an entry writes in place of the selection.
QString insertText(const QString &entryText, const QString &selection, bool htmlList);

} // namespace StandardList
