#pragma once

#include "sites/site.h"

// A site on a server the test started on this machine.
inline Site testSite(FtpProtocol protocol, int port, const QString &user, const QString &localFolder,
                     const QString &remoteFolder = QStringLiteral("/www"))
{
    Site site;
    site.name = QStringLiteral("Web");
    site.localFolder = localFolder;
    site.protocol = protocol;
    site.server = QStringLiteral("127.0.0.1");
    site.port = port;
    site.user = user;
    site.remoteFolder = remoteFolder;
    return site;
}
