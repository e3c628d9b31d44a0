#include "ftp/serveridentity.h"

namespace ServerIdentityText {

namespace {

struct Problem
{
    const char *libraryText;   // a part of libcurl's message
    const char *czech;
};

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
    return identity.kind == ServerIdentity::Kind::Certificate ? QStringLiteral("certifikát")
                                                              : QStringLiteral("klíč");
}

} // namespace

QString certificateProblem(const QString &libraryText)
{
    for (const Problem &row : kProblems) {
        if (libraryText.contains(QLatin1String(row.libraryText), Qt::CaseInsensitive))
            return QString::fromUtf8(row.czech);
    }
    return libraryText;
}

QString question(const ServerIdentity &identity)
{
    QString text;
    if (identity.kind == ServerIdentity::Kind::Certificate)
        text = QStringLiteral("Certifikát serveru %1 se nepodařilo ověřit: %2.\n\n")
                   .arg(identity.server, identity.problem);
    else
        text = QStringLiteral("Klíč serveru %1 není mezi známými servery.\n\n").arg(identity.server);
    text += lines(identity);
    text += QStringLiteral("\n\nDůvěřujte mu jen tehdy, když jste otisk porovnali s otiskem, který "
                           "vám sdělil správce serveru. Heslo bude serveru posláno až po vašem "
                           "souhlasu.\n\nChcete tomuto %1 důvěřovat?")
                .arg(identity.kind == ServerIdentity::Kind::Certificate ? QStringLiteral("certifikátu")
                                                                        : QStringLiteral("klíči"));
    return text;
}

QString refusal(const ServerIdentity &identity)
{
    if (!identity.changed) {
        if (identity.kind == ServerIdentity::Kind::Certificate)
            return QStringLiteral("Certifikát serveru %1 se nepodařilo ověřit (%2); spojení bylo "
                                  "odmítnuto.")
                .arg(identity.server, identity.problem);
        return QStringLiteral("Klíč serveru %1 není mezi známými servery; spojení bylo odmítnuto.")
            .arg(identity.server);
    }
    QString text = QStringLiteral("POZOR: server %1 se prokázal jiným %2em než dříve. Může jít o útok "
                                  "(někdo se vydává za server); spojení bylo odmítnuto a heslo nebylo "
                                  "posláno.\n")
                       .arg(identity.server, what(identity));
    text += lines(identity);
    text += QStringLiteral("\nPokud správce serveru %1 opravdu vyměnil, odstraňte řádek serveru %2 ze "
                           "souboru %3 a spojte se znovu.")
                .arg(what(identity), identity.storeName, identity.trustFile);
    return text;
}

} // namespace ServerIdentityText
