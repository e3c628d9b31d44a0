/*
 * Keeps the one installed Services implementation behind a file-scope pointer and builds the Czech
 * text shown when the desktop has no program for a file or an address. install must run before the
 * first call to instance. The pointer only refers to the object and never deletes it.
 */
#include "platform/services.h"

#include <QUrl>
#include <QtGlobal>

namespace {
Services *g_services = nullptr;
}

Services &Services::instance()
{
    // Debug builds stop here when install has not yet run.
    Q_ASSERT_X(g_services, "Services::instance", "no services installed");
    return *g_services;
}

void Services::install(Services *services)
{
    g_services = services;
}

bool Services::openExternalOrTell(const QString &fileOrUrl)
{
    if (openExternal(fileOrUrl))
        return true;
    // The title falls back to defaultTitle(). The answer is not looked at, since Ok is the only
    // button.
    message(noHandlerMessage(fileOrUrl), Buttons::Ok, Icon::Warning);
    return false;
}

QString noHandlerMessage(const QString &fileOrUrl)
{
    // The scheme is lowercased, so "MAILTO:x" and "mailto:x" get the same text. A plain path such
    // as /home/a.txt has an empty scheme and ends in the file text.
    const QString scheme = QUrl(fileOrUrl).scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return QStringLiteral("V systému není nastaven žádný program pro psaní e-mailu.\n"
                              "Nastavte si poštovní program v nastavení prostředí.");
    // The whole address of a long link says nothing more than its start.
    const QString shown = fileOrUrl.size() > 200 ? fileOrUrl.left(200) + QStringLiteral("…") : fileOrUrl;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return QStringLiteral("V systému není nastaven žádný program pro otevření adresy\n%1\n"
                              "Nastavte si webový prohlížeč v nastavení prostředí.").arg(shown);
    return QStringLiteral("V systému není nastaven žádný program pro otevření souboru\n%1\n"
                          "Nastavte si jej v nastavení prostředí.").arg(shown);
}
