/*
 * Builds the Czech texts for a server identity that could not be verified, and adds the checks
 * that a certificate's own facts allow beside the one problem the TLS library reports.
 * certificateProblems translates the library's text through a substring table, then adds expiry,
 * not-yet-valid and name mismatch, dropping duplicates. question and refusal compose the
 * user-facing messages from a ServerIdentity, and lines supplies the shared detail block.
 * sshKeygenRemoveCommand gives the shell command a refusal tells the user to run.
 */
#include "ftp/serveridentity.h"

#include <QDir>

#include <arpa/inet.h>

namespace ServerIdentityText {

namespace {

struct Problem
{
    // Matched as a case-insensitive substring of the library's message.
    const char *libraryText;   // a part of libcurl's message
    const char *czech;
};

// The first matching row wins. "self-signed certificate" is also a substring of "self-signed
// certificate in certificate chain", so the longer phrase has to stay first (likewise for the
// spelling without the hyphen).
const Problem kProblems[] = {
    {"self-signed certificate in certificate chain",
     "certifikát vydala autorita, které systém nedůvěřuje"},
    {"self-signed certificate", "server si certifikát podepsal sám"},
    {"self signed certificate in certificate chain",
     "certifikát vydala autorita, které systém nedůvěřuje"},
    {"self signed certificate", "server si certifikát podepsal sám"},
    {"unable to get local issuer certificate", "certifikát vydala autorita, kterou systém nezná"},
    {"unable to get issuer certificate", "certifikát vydala autorita, kterou systém nezná"},
    {"certificate has expired", "platnost certifikátu skončila"},
    {"certificate is not yet valid", "certifikát ještě neplatí"},
    {"does not match target host name", "certifikát patří serveru jiného jména"},
    {"no alternative certificate subject name matches", "certifikát patří serveru jiného jména"},
    {"certificate revoked", "certifikát byl odvolán"},
};

// Certificates list subject, issuer and validity; host keys list their key type. Both end with the
// fingerprint, with no trailing newline.
QString lines(const ServerIdentity &identity)
{
    QString text;
    if (identity.kind == ServerIdentity::Kind::Certificate) {
        text += QStringLiteral("Vydán pro: %1\n").arg(identity.subject);
        text += QStringLiteral("Vydavatel: %1\n").arg(identity.issuer);
        text += QStringLiteral("Platnost: od %1 do %2\n").arg(identity.validFrom, identity.validTo);
    } else {
        text += QStringLiteral("Typ klíče: %1\n").arg(identity.keyType);
    }
    text += QStringLiteral("Otisk SHA-256: %1").arg(identity.fingerprint);
    return text;
}

QString what(const ServerIdentity &identity)
{
    // The bare noun, which refusal inflects by appending a suffix.
    return identity.kind == ServerIdentity::Kind::Certificate ? QStringLiteral("certifikát")
                                                              : QStringLiteral("klíč");
}

} // namespace

namespace {

// These equal the table's texts, so add() drops the date check's problem when the library already
// named the same one.
const char kExpired[] = "platnost certifikátu skončila";
const char kNotYetValid[] = "certifikát ještě neplatí";
const char kOtherName[] = "certifikát patří serveru jiného jména";

// An address in its one canonical spelling ("::1" and "0:0:0:0:0:0:0:1" alike); empty for a name.
QByteArray addressBytes(const QString &text)
{
    // inet_pton writes 4 or 16 bytes. Comparing raw bytes makes different spellings of the same
    // address equal.
    unsigned char bytes[16] = {};
    const QByteArray latin = text.trimmed().toLatin1();
    // IPv4 is tried first. Text that is neither form, such as a host name, gives an empty result.
    if (::inet_pton(AF_INET, latin.constData(), bytes) == 1)
        return QByteArray(reinterpret_cast<const char *>(bytes), 4);
    if (::inet_pton(AF_INET6, latin.constData(), bytes) == 1)
        return QByteArray(reinterpret_cast<const char *>(bytes), 16);
    return QByteArray();
}

bool dnsNameMatches(const QString &pattern, const QString &host)
{
    const QString name = pattern.trimmed().toLower();
    const QString target = host.toLower();
    // A plain name matches only exactly, ignoring case.
    if (name == target)
        return true;
    if (!name.startsWith(QLatin1String("*.")))
        return false;
    const int dot = target.indexOf(QLatin1Char('.'));
    // The wildcard stands for the first label only. "*.example.com" matches "ftp.example.com",
    // since after the first dot both give ".example.com". It does not match "a.b.example.com". The
    // two-dot rule refuses "*.com".
    return dot > 0 && target.mid(dot) == name.mid(1) && name.count(QLatin1Char('.')) >= 2;
}

} // namespace

bool certificateNamesMatch(const QStringList &names, const QString &host)
{
    const QByteArray address = addressBytes(host);
    for (const QString &entry : names) {
        // Split at the first colon, so "IP Address:::1" keeps "::1" whole.
        const int colon = entry.indexOf(QLatin1Char(':'));
        const QString kind = entry.left(colon).trimmed();
        const QString value = entry.mid(colon + 1).trimmed();
        if (kind.compare(QLatin1String("IP Address"), Qt::CaseInsensitive) == 0) {
            // An IP entry can match only when the host is itself an address.
            if (!address.isEmpty() && addressBytes(value) == address)
                return true;
        } else if (kind.compare(QLatin1String("DNS"), Qt::CaseInsensitive) == 0) {
            // For an address host, a DNS entry counts only when written exactly as the host.
            // Wildcards apply only to names.
            if (address.isEmpty() ? dnsNameMatches(value, host) : value == host)
                return true;
        }
    }
    // An empty list also gives false.
    return false;
}

QString certificateProblems(const CertificateFacts &facts)
{
    QStringList found;
    // Keeps the first occurrence and its order, skipping empty texts.
    const auto add = [&found](const QString &problem) {
        if (!problem.isEmpty() && !found.contains(problem))
            found << problem;
    };
    // Text the table does not know is kept as the library wrote it, so it still comes first.
    add(certificateProblem(facts.libraryText));
    // An invalid date skips its check.
    if (facts.validTo.isValid() && facts.now > facts.validTo)
        add(QString::fromUtf8(kExpired));
    if (facts.validFrom.isValid() && facts.now < facts.validFrom)
        add(QString::fromUtf8(kNotYetValid));
    // With no names or no host, the name check is skipped rather than failed.
    if (!facts.names.isEmpty() && !facts.host.isEmpty() && !certificateNamesMatch(facts.names, facts.host))
        add(QString::fromUtf8(kOtherName));
    return found.join(QLatin1String("; "));
}

QString sshKeygenRemoveCommand(const QString &storeName, const QString &file)
{
    // Quoted for a POSIX shell, as the user pastes it there.
    const auto quoted = [](QString text) {
        // Each ' becomes '\'' inside single quotes, so it's turns into 'it'\''s'.
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
    };
    QString command = QStringLiteral("ssh-keygen -R ") + quoted(storeName);
    // ssh-keygen -R works on ~/.ssh/known_hosts when no -f is given, so the option is added only
    // for another file. cleanPath lets "a//b" spellings compare equal.
    if (QDir::cleanPath(file) != QDir::homePath() + QStringLiteral("/.ssh/known_hosts"))
        command += QStringLiteral(" -f ") + quoted(file);
    return command;
}

QString certificateProblem(const QString &libraryText)
{
    for (const Problem &row : kProblems) {
        if (libraryText.contains(QLatin1String(row.libraryText), Qt::CaseInsensitive))
            return QString::fromUtf8(row.czech);
    }
    // No match returns the input unchanged, including an empty one.
    return libraryText;
}

QString question(const ServerIdentity &identity)
{
    QString text;
    // Only the certificate variant states the problem, because a host key's only problem is being
    // unknown.
    if (identity.kind == ServerIdentity::Kind::Certificate)
        text = QStringLiteral("Certifikát serveru %1 se nepodařilo ověřit: %2.\n\n")
                   .arg(identity.server, identity.problem);
    else
        text = QStringLiteral("Klíč serveru %1 není mezi známými servery.\n\n").arg(identity.server);
    text += lines(identity);
    // The last word is put in the dative to agree with the kind being trusted.
    text += QStringLiteral("\n\nDůvěřujte mu jen tehdy, když jste otisk porovnali s otiskem, který "
                           "vám sdělil správce serveru. Heslo bude serveru posláno až po vašem "
                           "souhlasu.\n\nChcete tomuto %1 důvěřovat?")
                .arg(identity.kind == ServerIdentity::Kind::Certificate ? QStringLiteral("certifikátu")
                                                                        : QStringLiteral("klíči"));
    return text;
}

QString refusal(const ServerIdentity &identity)
{
    // An unknown identity gets one sentence with no details.
    if (!identity.changed) {
        if (identity.kind == ServerIdentity::Kind::Certificate)
            return QStringLiteral("Certifikát serveru %1 se nepodařilo ověřit (%2); spojení bylo "
                                  "odmítnuto.")
                .arg(identity.server, identity.problem);
        return QStringLiteral("Klíč serveru %1 není mezi známými servery; spojení bylo odmítnuto.")
            .arg(identity.server);
    }
    // what() plus "em" forms the instrumental, giving "certifikátem" or "klíčem".
    QString text = QStringLiteral("POZOR: server %1 se prokázal jiným %2em než dříve. Může jít o útok "
                                  "(někdo se vydává za server); spojení bylo odmítnuto a heslo nebylo "
                                  "posláno.\n")
                       .arg(identity.server, what(identity));
    text += lines(identity);
    // A known_hosts file gets the ssh-keygen command. Other trust files get an instruction to
    // delete the line for storeName by hand.
    if (identity.sshKnownHosts) {
        // Lines of a hashed file name no server a reader could find: the tool finds them.
        text += QStringLiteral("\nPokud správce serveru klíč opravdu vyměnil, odstraňte starý klíč ze "
                               "souboru %1 příkazem\n%2\na spojte se znovu.")
                    .arg(identity.trustFile, sshKeygenRemoveCommand(identity.storeName, identity.trustFile));
        return text;
    }
    text += QStringLiteral("\nPokud správce serveru %1 opravdu vyměnil, odstraňte řádek serveru %2 ze "
                           "souboru %3 a spojte se znovu.")
                .arg(what(identity), identity.storeName, identity.trustFile);
    return text;
}

} // namespace ServerIdentityText
