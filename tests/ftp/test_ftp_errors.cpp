/*
 * Checks the layer that turns transfer-library failures and server-identity facts into Czech
 * messages for the user. describe maps a CURLcode, plus whether the connection was already
 * established, onto an FtpTransport error category and a Czech sentence, with the library's own
 * words after a colon. certificateProblems joins the detected certificate faults, and
 * certificateNamesMatch compares certificate names against the host. sshKeygenRemoveCommand and
 * refusal build the advice shown when a stored host key changed. Each table row carries a name, so
 * a failing EXPECT says which case broke.
 */
#include "ftp/curlerrortext.h"
#include "ftp/ftptransport.h"
#include "ftp/serveridentity.h"

#include <QDir>

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

TEST(FtpErrorText, UsualFailuresAreToldInCzechWithTheLibrarysWordsAfter)
{
    struct Row
    {
        const char *name;
        CURLcode curl;
        // Separates failures before and after the connection was set up. The same CURLcode can
        // then give a different text, and sometimes a different category, as the two timeout rows
        // and the SSL_CONNECT_ERROR and SSH pairs show.
        bool established;
        quint32 error;
        const char *czech;
    };
    const Row rows[] = {
        {"timeout while connecting", CURLE_OPERATION_TIMEDOUT, false, FtpTransport::ErrorTimeout,
         "Server neodpověděl v časovém limitu"},
        {"timeout later", CURLE_OPERATION_TIMEDOUT, true, FtpTransport::ErrorTimeout,
         "Server přestal odpovídat, vypršel časový limit"},
        {"active mode not accepted in time", CURLE_FTP_ACCEPT_TIMEOUT, true, FtpTransport::ErrorTimeout,
         "Server se v časovém limitu nepřipojil k datovému spojení (zkuste pasivní FTP)"},
        {"wrong password", CURLE_LOGIN_DENIED, false, FtpTransport::ErrorLoginFailed,
         "Server odmítl uživatelské jméno nebo heslo"},
        {"unknown host", CURLE_COULDNT_RESOLVE_HOST, false, FtpTransport::ErrorNameNotResolved,
         "Jméno serveru se nepodařilo najít"},
        {"refused", CURLE_COULDNT_CONNECT, false, FtpTransport::ErrorCannotConnect,
         "Se serverem se nepodařilo spojit (neběží, nebo spojení odmítá)"},
        {"TLS handshake failed", CURLE_SSL_CONNECT_ERROR, false, FtpTransport::ErrorSecureChannel,
         "Šifrované spojení se serverem se nepodařilo navázat"},
        {"TLS connection broke", CURLE_SSL_CONNECT_ERROR, true, FtpTransport::ErrorConnectionAborted,
         "Spojení se serverem se přerušilo"},
        {"no TLS offered", CURLE_USE_SSL_FAILED, false, FtpTransport::ErrorSecureChannel,
         "Šifrované spojení se serverem se nepodařilo navázat: server šifrování (TLS) nenabízí"},
        {"SSH handshake failed", CURLE_SSH, false, FtpTransport::ErrorSecureChannel,
         "Šifrované spojení se serverem se nepodařilo navázat"},
        {"SFTP transfer dropped", CURLE_SSH, true, FtpTransport::ErrorConnectionAborted,
         "Spojení se serverem se přerušilo"},
        {"receive failed", CURLE_RECV_ERROR, true, FtpTransport::ErrorConnectionAborted,
         "Spojení se serverem se přerušilo"},
        {"file cut short", CURLE_PARTIAL_FILE, true, FtpTransport::ErrorConnectionAborted,
         "Spojení se serverem se přerušilo, soubor nedorazil celý"},
        {"SFTP missing file", CURLE_REMOTE_FILE_NOT_FOUND, true, FtpTransport::ErrorInternal,
         "Soubor nebo adresář na serveru neexistuje"},
        {"SFTP access denied", CURLE_REMOTE_ACCESS_DENIED, true, FtpTransport::ErrorInternal,
         "Server odepřel přístup"},
        {"SFTP disk full", CURLE_REMOTE_DISK_FULL, true, FtpTransport::ErrorInternal, "Na serveru došlo místo"},
        {"cancelled", CURLE_ABORTED_BY_CALLBACK, true, FtpTransport::ErrorCancelled, "Zrušeno"},
    };
    for (const Row &row : rows) {
        // "words" stands in the library's place, so each expected text is the Czech sentence
        // followed by ": words". For example, the cancelled row expects "Zrušeno: words".
        const CurlErrorText::Described described = CurlErrorText::describe(row.curl, row.established, "words");
        EXPECT_EQ(described.error, row.error) << row.name;
        EXPECT_EQ(described.text, QString::fromUtf8(row.czech) + ": words") << row.name;
    }
    // Something unusual: the library's words alone, never an empty message.
    const CurlErrorText::Described odd = CurlErrorText::describe(CURLE_BAD_CONTENT_ENCODING, false, "odd");
    EXPECT_EQ(odd.error, FtpTransport::ErrorInternal);
    EXPECT_EQ(odd.text, "odd");
    // The reverse edge case: with an empty library text, the Czech sentence stands alone, with no
    // trailing colon.
    EXPECT_EQ(CurlErrorText::describe(CURLE_OPERATION_TIMEDOUT, false, QString()).text,
              QStringLiteral("Server neodpověděl v časovém limitu"));
}

TEST(FtpErrorText, EveryProblemOfACertificateIsNamed)
{
    // now is fixed instead of read from the clock, so the validity windows below stay expired or
    // not yet valid whenever the test runs.
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    const QDateTime lastYear = now.addYears(-1);
    const QDateTime nextYear = now.addYears(1);
    // These are the library's own messages. certificateProblems reads them together with the
    // dates, so expiry can come from either source.
    const QString unknownAuthority = "SSL certificate problem: unable to get local issuer certificate";
    const QString expired = "SSL certificate problem: certificate has expired";
    const QString selfSigned = "SSL certificate problem: self-signed certificate";
    // The single IP entry equals facts.host, so only rows with other names add the wrong-name
    // problem.
    const QStringList ours{"IP Address:127.0.0.1"};
    struct Row
    {
        const char *name;
        QString library;
        QDateTime from;
        QDateTime to;
        QStringList names;
        const char *problems;
    };
    // Problems come in a fixed order joined by "; ": authority or self-signed first, then the
    // date, then the name. In the second row the library reports only the unknown authority, but
    // validTo (lastYear) lies before now, so expiry is added from the dates. The third row shows
    // that expiry reported by both sources is listed once.
    const Row rows[] = {
        {"unknown authority only", unknownAuthority, lastYear, nextYear, ours,
         "certifikát vydala autorita, kterou systém nezná"},
        {"unknown authority and expired", unknownAuthority, lastYear.addDays(-1), lastYear, ours,
         "certifikát vydala autorita, kterou systém nezná; platnost certifikátu skončila"},
        {"expired, told by the library and the dates", expired, lastYear.addDays(-1), lastYear, ours,
         "platnost certifikátu skončila"},
        {"self-signed, not yet valid, other name", selfSigned, nextYear, nextYear.addDays(1),
         {"DNS:ftp.example.com"},
         "server si certifikát podepsal sám; certifikát ještě neplatí; certifikát patří serveru jiného jména"},
        {"names not known are not judged", unknownAuthority, lastYear, nextYear, {},
         "certifikát vydala autorita, kterou systém nezná"},
    };
    for (const Row &row : rows) {
        CertificateFacts facts;
        facts.libraryText = row.library;
        facts.validFrom = row.from;
        facts.validTo = row.to;
        facts.now = now;
        facts.host = "127.0.0.1";
        // An empty list means the names are unknown. The last row shows that no wrong-name problem
        // is reported then.
        facts.names = row.names;
        EXPECT_EQ(ServerIdentityText::certificateProblems(facts), QString::fromUtf8(row.problems)) << row.name;
    }
}

TEST(FtpErrorText, CertificateNamesMatchTheHost)
{
    struct Row
    {
        QStringList names;
        const char *host;
        bool match;
    };
    // IP entries are compared as addresses, so the expanded IPv6 form matches "::1". DNS names are
    // compared without case. A wildcard covers exactly one leftmost label: it never matches two
    // labels, the bare parent, or a one-label suffix like "*.com". A DNS entry holding an IP
    // literal still matches that literal.
    const Row rows[] = {
        {{"IP Address:127.0.0.1"}, "127.0.0.1", true},
        {{"IP Address:127.0.0.2"}, "127.0.0.1", false},
        {{"IP Address:0:0:0:0:0:0:0:1"}, "::1", true},
        {{"DNS:ftp.example.com", "DNS:www.example.com"}, "www.example.com", true},
        {{"DNS:FTP.Example.com"}, "ftp.example.COM", true},
        {{"DNS:*.example.com"}, "ftp.example.com", true},
        {{"DNS:*.example.com"}, "a.b.example.com", false},
        {{"DNS:*.example.com"}, "example.com", false},
        {{"DNS:*.com"}, "example.com", false},
        {{"DNS:127.0.0.1"}, "127.0.0.1", true},
        {{"DNS:example.com"}, "127.0.0.1", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ServerIdentityText::certificateNamesMatch(row.names, row.host), row.match)
            << qPrintable(row.names.join(',')) << " " << row.host;
}

TEST(FtpErrorText, AChangedKeyInAnOpenSshFileIsRemovedWithSshKeygen)
{
    const QString own = QDir::homePath() + "/.ssh/known_hosts";
    struct Row
    {
        QString storeName;
        QString file;
        QString command;
    };
    // The known_hosts file in the home directory is left implicit, and any other file is passed
    // with -f. Every argument is single-quoted for a shell. A quote inside a path is written as
    // '\'' to close, escape and reopen, as the last row shows.
    const Row rows[] = {
        {"[127.0.0.1]:2222", own, "ssh-keygen -R '[127.0.0.1]:2222'"},
        {"ftp.example.com", own, "ssh-keygen -R 'ftp.example.com'"},
        {"[::1]:2222", "/tmp/x/known_hosts", "ssh-keygen -R '[::1]:2222' -f '/tmp/x/known_hosts'"},
        {"host", "/tmp/it's/known_hosts", "ssh-keygen -R 'host' -f '/tmp/it'\\''s/known_hosts'"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ServerIdentityText::sshKeygenRemoveCommand(row.storeName, row.file), row.command);

    // A changed host key stored in an OpenSSH-format file gives advice containing the ssh-keygen
    // command, instead of asking the user to delete a line by hand.
    ServerIdentity identity;
    identity.kind = ServerIdentity::Kind::HostKey;
    identity.changed = true;
    identity.server = "127.0.0.1:2222";
    identity.storeName = "[127.0.0.1]:2222";
    identity.trustFile = own;
    identity.sshKnownHosts = true;
    const QString text = ServerIdentityText::refusal(identity);
    EXPECT_TRUE(text.contains("ssh-keygen -R '[127.0.0.1]:2222'")) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("odstraňte řádek"))) << qPrintable(text);
    // The program's own file is plain: its line is named.
    identity.sshKnownHosts = false;
    identity.trustFile = "/home/u/.config/lantora-web/sftp_known_hosts";
    EXPECT_TRUE(ServerIdentityText::refusal(identity).contains(QStringLiteral("odstraňte řádek serveru [127.0.0.1]:2222")));
}

} // namespace
