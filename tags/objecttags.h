/*
 * Declares one field struct for each object dialog, together with the function that writes it.
 * Each URL is kept as a prefix and an address that the writers join; most empty strings drop their
 * attribute.
 */
#pragma once

#include "tags/tagwrite.h"

// The embedded-object dialogs: APPLET, OBJECT, EMBED, SCRIPT, AREA.

struct AppletFields
{
    // Written as CODE even when empty.
    QString code;
    QString prefix;
    // Joined to prefix; left out entirely when empty.
    QString address; // CODEBASE
    QString alt;
    QString height;
    QString width;
    QString hspace;
    QString vspace;
    QString name;
    QString align;
};
TagWrite writeApplet(const AppletFields &f, const QString &selection);

struct ObjectFields
{
    QString prefix;
    QString address; // CLASSID
    // Joined to dataAddress as DATA; a filled CLASSID or DATA is needed for anything to be
    // written.
    QString dataPrefix;
    QString dataAddress;
    QString align;
    QString border;
    QString height;
    QString width;
    QString name;
    QString type;
};
TagWrite writeObject(const ObjectFields &f, const QString &selection);

struct EmbedFields
{
    QString prefix;
    QString address;
    QString height;
    QString width;
    QString name;
    QString units;
    QString align;
};
TagWrite writeEmbed(const EmbedFields &f, const QString &selection);

struct ScriptFields
{
    QString prefix;
    QString address;
    // Both defaults are written unless the user clears them, because LANGUAGE and TYPE appear only
    // when filled.
    QString language = QStringLiteral("javascript");
    QString type = QStringLiteral("text/javascript");
    // Adds the bare DEFER attribute when set.
    bool defer = false;
};
QStringList scriptLanguages();
TagWrite writeScript(const ScriptFields &f, const QString &selection);

struct AreaFields
{
    QString prefix;
    QString address;
    QString alt;
    QString coords;
    QString shape = QStringLiteral("rect");
    // Adds NOHREF while HREF is still written.
    bool nohref = false;
    QString target;
};
TagWrite writeArea(const AreaFields &f, const QString &selection);
