#pragma once

#include <QString>
#include <QtGlobal>

// libcurl's failures as the FTP window tells them: the transport's error code and a Czech
// description, followed by the library's own words for whoever needs the detail.
namespace CurlErrorText {

struct Described
{
    quint32 error = 0;
    QString text;
};

// established: the connection had worked before this call, so a failure of the channel
// means it broke, not that it could not be made.
Described describe(int curlCode, bool established, const QString &libraryText);

} // namespace CurlErrorText
