#pragma once

#include "sites/site.h"

#include <QList>
#include <QString>

// The list of sites in one JSON file of the user's settings folder. Passwords are never in it.
namespace SiteStore {

QString defaultFile();
// An absent file is an empty list; a damaged one too, with the reason in *error.
QList<Site> load(const QString &file, QString *error = nullptr);
// Replaces the file whole (written beside it, then renamed).
bool save(const QString &file, const QList<Site> &sites, QString *error = nullptr);

} // namespace SiteStore
