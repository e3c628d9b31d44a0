/*
 * Turns a libcurl result code into the FTP transport's error number and a Czech sentence.
 * describe() scans kRows for the code's row. If the connection was established and the row has a
 * text for that case, that text is used, along with the row's later error number when it is not
 * zero. The library's own words follow after a colon. A code without a row becomes ErrorInternal
 * with the library's words alone.
 */
#include "ftp/curlerrortext.h"

#include "ftp/ftptransport.h"

#include <curl/curl.h>

namespace CurlErrorText {

namespace {

struct Row
{
    // The libcurl result this row describes; the scan stops at the first row with the code.
    CURLcode curl;
    // The FtpTransport error number reported for the code.
    quint32 error;
    const char *text;               // nullptr: the library's words alone
    // When the connection had worked before; nullptr: as above.
    quint32 errorOnceEstablished;
    // Together with errorOnceEstablished: a zero there keeps error even when this text is used, so
    // a timeout on a connection that had worked is still ErrorTimeout and only the wording
    // changes.
    const char *textOnceEstablished;
};

// Shared by the rows whose failure is, for the user, the same broken connection; kNoTls does the
// same for a secure channel that could not be made.
const char kBroke[] = "Spojení se serverem se přerušilo";
const char kNoTls[] = "Šifrované spojení se serverem se nepodařilo navázat";

// Anything not listed is ErrorInternal with the library's words.
const Row kRows[] = {
    {CURLE_URL_MALFORMAT, FtpTransport::ErrorInvalidServer, "Adresa serveru není platná", 0, nullptr},
    {CURLE_COULDNT_RESOLVE_PROXY, FtpTransport::ErrorNameNotResolved,
     "Jméno proxy serveru se nepodařilo najít", 0, nullptr},
    {CURLE_COULDNT_RESOLVE_HOST, FtpTransport::ErrorNameNotResolved,
     "Jméno serveru se nepodařilo najít", 0, nullptr},
    {CURLE_COULDNT_CONNECT, FtpTransport::ErrorCannotConnect,
     "Se serverem se nepodařilo spojit (neběží, nebo spojení odmítá)", 0, nullptr},
    {CURLE_FTP_ACCEPT_FAILED, FtpTransport::ErrorCannotConnect,
     "Datové spojení se serverem se nepodařilo navázat", 0, nullptr},
    {CURLE_FTP_CANT_GET_HOST, FtpTransport::ErrorCannotConnect,
     "Datové spojení se serverem se nepodařilo navázat", 0, nullptr},
    {CURLE_FTP_PORT_FAILED, FtpTransport::ErrorCannotConnect,
     "Server odmítl aktivní režim (zkuste pasivní FTP)", 0, nullptr},
    {CURLE_OPERATION_TIMEDOUT, FtpTransport::ErrorTimeout,
     "Server neodpověděl v časovém limitu", 0, "Server přestal odpovídat, vypršel časový limit"},
    {CURLE_FTP_ACCEPT_TIMEOUT, FtpTransport::ErrorTimeout,
     "Server se v časovém limitu nepřipojil k datovému spojení (zkuste pasivní FTP)", 0, nullptr},
    {CURLE_ABORTED_BY_CALLBACK, FtpTransport::ErrorCancelled, "Zrušeno", 0, nullptr},
    {CURLE_PARTIAL_FILE, FtpTransport::ErrorConnectionAborted,
     "Spojení se serverem se přerušilo, soubor nedorazil celý", 0, nullptr},
    {CURLE_RECV_ERROR, FtpTransport::ErrorConnectionAborted, kBroke, 0, nullptr},
    {CURLE_SEND_ERROR, FtpTransport::ErrorConnectionAborted, kBroke, 0, nullptr},
    {CURLE_GOT_NOTHING, FtpTransport::ErrorConnectionAborted,
     "Server ukončil spojení bez odpovědi", 0, nullptr},
    {CURLE_FTP_WEIRD_SERVER_REPLY, FtpTransport::ErrorConnectionAborted,
     "Server odpověděl nesrozumitelně", 0, nullptr},
    {CURLE_FTP_WEIRD_PASV_REPLY, FtpTransport::ErrorConnectionAborted,
     "Server odpověděl nesrozumitelně", 0, nullptr},
    {CURLE_FTP_WEIRD_227_FORMAT, FtpTransport::ErrorConnectionAborted,
     "Server odpověděl nesrozumitelně", 0, nullptr},
    {CURLE_WRITE_ERROR, FtpTransport::ErrorWriteFault, "Soubor na počítači se nepodařilo zapsat", 0, nullptr},
    {CURLE_READ_ERROR, FtpTransport::ErrorReadFault, "Soubor na počítači se nepodařilo přečíst", 0, nullptr},
    {CURLE_LOGIN_DENIED, FtpTransport::ErrorLoginFailed, "Server odmítl uživatelské jméno nebo heslo", 0,
     nullptr},
    {CURLE_PEER_FAILED_VERIFICATION, FtpTransport::ErrorUntrustedServer,
     "Server se neprokázal důvěryhodným certifikátem nebo známým klíčem, spojení bylo odmítnuto", 0,
     nullptr},
    {CURLE_SSL_PINNEDPUBKEYNOTMATCH, FtpTransport::ErrorUntrustedServer,
     "Server se neprokázal důvěryhodným certifikátem nebo známým klíčem, spojení bylo odmítnuto", 0,
     nullptr},
    {CURLE_SSL_CACERT_BADFILE, FtpTransport::ErrorUntrustedServer,
     "Soubor certifikačních autorit se nepodařilo přečíst", 0, nullptr},
    {CURLE_USE_SSL_FAILED, FtpTransport::ErrorSecureChannel,
     "Šifrované spojení se serverem se nepodařilo navázat: server šifrování (TLS) nenabízí", 0, nullptr},
    {CURLE_SSL_CONNECT_ERROR, FtpTransport::ErrorSecureChannel, kNoTls, FtpTransport::ErrorConnectionAborted,
     kBroke},
    {CURLE_SSH, FtpTransport::ErrorSecureChannel, kNoTls, FtpTransport::ErrorConnectionAborted, kBroke},
    {CURLE_REMOTE_FILE_NOT_FOUND, FtpTransport::ErrorInternal, "Soubor nebo adresář na serveru neexistuje",
     0, nullptr},
    {CURLE_REMOTE_ACCESS_DENIED, FtpTransport::ErrorInternal, "Server odepřel přístup", 0, nullptr},
    {CURLE_REMOTE_DISK_FULL, FtpTransport::ErrorInternal, "Na serveru došlo místo", 0, nullptr},
    {CURLE_UPLOAD_FAILED, FtpTransport::ErrorInternal, "Server soubor nepřijal", 0, nullptr},
};

} // namespace

Described describe(int curlCode, bool established, const QString &libraryText)
{
    for (const Row &row : kRows) {
        if (int(row.curl) != curlCode)
            continue;
        // The later fields are used only when established is set and the row has a later text.
        const bool later = established && row.textOnceEstablished;
        const char *text = later ? row.textOnceEstablished : row.text;
        // Example: CURLE_SSL_CONNECT_ERROR on a fresh connection gives ErrorSecureChannel with
        // kNoTls; on one that had worked it gives ErrorConnectionAborted with kBroke.
        Described described{later && row.errorOnceEstablished ? row.errorOnceEstablished : row.error,
                            QString::fromUtf8(text)};
        // An empty library text leaves the row's sentence without a colon.
        if (!libraryText.isEmpty())
            described.text += QLatin1String(": ") + libraryText;
        return described;
    }
    // Codes without a row keep only the library's words.
    return {FtpTransport::ErrorInternal, libraryText};
}

} // namespace CurlErrorText
