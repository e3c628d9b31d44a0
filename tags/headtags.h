#pragma once

#include "tags/tagwrite.h"

// The document-head dialogs: HTML skeleton, BASE, LINK and META.

struct HtmlFields
{
    int docType = 8; // index into htmlDocTypes(), the ninth entry
    QString title;
};
// The ten complete document type declarations, in list order.
QStringList htmlDocTypes();
// "1.00.0021" -> "1.0.21": each number in decimal without leading zeros.
QString generatorVersion(const QString &version);
TagWrite writeHtml(const HtmlFields &f, const QString &selection, const QString &version);

struct BaseFields
{
    QString prefix;
    QString address;
    QString target;
};
TagWrite writeBase(const BaseFields &f, const QString &selection);

struct LinkFields
{
    QString prefix;
    QString address;
    QString rel = QStringLiteral("stylesheet");
    QString type = QStringLiteral("text/css");
};
QStringList linkRelations();
TagWrite writeLink(const LinkFields &f, const QString &selection);

struct MetaFields
{
    QString httpEquiv;
    QString name;
    QString content;
};
QStringList metaHttpEquivs();
QStringList metaNames();
// Values the META dialog offers that come from outside it.
struct MetaSources
{
    QStringList authors; // Name1 to Name5 of the settings file
    QString copyright;
    QStringList replyTo; // the lines of mailto.txt
};
// What choosing an entry puts into the content field.
struct MetaContent
{
    QString text;
    QStringList list;
};
MetaContent metaHttpEquivContent(const QString &choice, const MetaSources &sources);
MetaContent metaNameContent(const QString &choice, const MetaSources &sources);
// The settings and history values of a META dialog opening.
MetaSources readMetaSources();
TagWrite writeMeta(const MetaFields &f, const QString &selection);
