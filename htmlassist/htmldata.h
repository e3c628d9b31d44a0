#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the completion offers: HTML elements with their attributes, the attribute values
// the standard enumerates, CSS properties with their keywords; each with a short Czech
// description. Made from the element and attribute index of the HTML standard and the
// CSS property tables; the side panel's reference lists are separate.
namespace HtmlData {

struct Item
{
    QString name;
    QString description;
};

QList<Item> elements();
// The element's own attributes, then the global ones.
QList<Item> attributes(const QString &element);
// The enumerated values of an attribute on that element; empty when the values are free.
QStringList values(const QString &element, const QString &attribute);
QList<Item> cssProperties();
QStringList cssValues(const QString &property);

} // namespace HtmlData
