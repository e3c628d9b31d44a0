/*
 * Keeps the program's list of sites as a JSON object whose "sites" array holds one object per
 * site. load reads the file, parses it and turns each object element of that array into a Site
 * with fromJson, skipping elements that are not objects. save builds the same shape with toJson
 * and writes it through QSaveFile. fromJson falls back to defaults for missing or wrongly typed
 * keys, so a file edited by hand still loads.
 */
#include "sites/sitestore.h"

#include "settings/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace SiteStore {
namespace {

// The protocol is stored by name, and its index here is the enum's integer value: toJson indexes
// with int(site.protocol) and fromJson casts the index back, so this order must match
// FtpProtocol's values 0, 1 and 2.
const char *const kProtocols[] = {"ftp", "ftps", "sftp"};

QJsonObject toJson(const Site &site)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), site.name);
    o.insert(QStringLiteral("localFolder"), site.localFolder);
    o.insert(QStringLiteral("protocol"), QLatin1String(kProtocols[int(site.protocol)]));
    o.insert(QStringLiteral("server"), site.server);
    o.insert(QStringLiteral("port"), site.port);
    o.insert(QStringLiteral("user"), site.user);
    o.insert(QStringLiteral("remoteFolder"), site.remoteFolder);
    o.insert(QStringLiteral("passive"), site.passive);
    o.insert(QStringLiteral("ignore"), QJsonArray::fromStringList(site.ignore));
    o.insert(QStringLiteral("uploadOnSave"), site.uploadOnSave);
    return o;
}

Site fromJson(const QJsonObject &o)
{
    Site site;
    site.name = o.value(QStringLiteral("name")).toString();
    site.localFolder = o.value(QStringLiteral("localFolder")).toString();
    const QString protocol = o.value(QStringLiteral("protocol")).toString();
    // An unknown or missing name leaves the protocol as a default-constructed Site has it.
    for (int i = 0; i < 3; ++i) {
        if (protocol == QLatin1String(kProtocols[i]))
            site.protocol = FtpProtocol(i);
    }
    site.server = o.value(QStringLiteral("server")).toString();
    const int port = o.value(QStringLiteral("port")).toInt(0);
    // A port outside 0..65535, or a value that is not a whole number, becomes 0; for example 70000
    // is read as 0.
    site.port = port >= 0 && port <= 65535 ? port : 0;
    site.user = o.value(QStringLiteral("user")).toString();
    // Missing keys fall back: the remote folder to "/", passive mode to on and upload on save to
    // off.
    site.remoteFolder = o.value(QStringLiteral("remoteFolder")).toString(QStringLiteral("/"));
    site.passive = o.value(QStringLiteral("passive")).toBool(true);
    for (const QJsonValue &pattern : o.value(QStringLiteral("ignore")).toArray())
        site.ignore << pattern.toString();
    site.uploadOnSave = o.value(QStringLiteral("uploadOnSave")).toBool(false);
    return site;
}

} // namespace

QString defaultFile()
{
    return ProgramFolder::settingsFile(QStringLiteral("weby.json"));
}

QList<Site> load(const QString &file, QString *error)
{
    QList<Site> sites;
    QFile in(file);
    if (!in.exists())
        return sites;
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return sites;
    }
    QJsonParseError parse;
    // Only the first 4 MiB are handed to the parser, so a bigger file normally fails to parse and
    // is reported as damaged.
    const QJsonDocument doc = QJsonDocument::fromJson(in.read(4 * 1024 * 1024), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("Soubor webů „%1“ je poškozený.").arg(file);
        return sites;
    }
    for (const QJsonValue &value : doc.object().value(QStringLiteral("sites")).toArray()) {
        if (value.isObject())
            sites << fromJson(value.toObject());
    }
    return sites;
}

bool save(const QString &file, const QList<Site> &sites, QString *error)
{
    QJsonArray list;
    for (const Site &site : sites)
        list.append(toJson(site));
    QJsonObject root;
    root.insert(QStringLiteral("sites"), list);
    // QSaveFile does not create folders, so the folder is made first; if that fails, the open
    // below fails and reports it.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    // commit is the only step that replaces the file, so a failed open or write leaves the old
    // file as it was.
    if (!out.open(QIODevice::WriteOnly)
        || out.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace SiteStore
