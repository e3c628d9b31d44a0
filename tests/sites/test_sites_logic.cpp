// Site definitions, their file, the comparison and the password fallback, without a server.
#include "settings/programfolder.h"
#include "sites/passwordstore.h"
#include "sites/site.h"
#include "sites/sitecomparison.h"
#include "sites/siteconnection.h"
#include "sites/sitestore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates the parent folders first, because opening the file for writing does not create them. An
// ASSERT failure here returns only from this helper and marks the test failed; the caller goes on.
// The default content "x" keeps the file from being empty.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A site that SiteRules::problem accepts, as checked below, provided the folder exists. Each case
// starts from a copy of it and spoils one field, so a refusal points at that field alone.
Site goodSite(const QString &folder)
{
    Site site;
    site.name = QStringLiteral("Můj web");
    site.localFolder = folder;
    site.server = QStringLiteral("www.example.cz");
    site.user = QStringLiteral("autor");
    site.remoteFolder = QStringLiteral("/www");
    return site;
}

} // namespace

TEST(SiteRules, BadSitesAreRefusedInCzech)
{
    QTemporaryDir dir;
    const Site good = goodSite(dir.path());
    EXPECT_EQ(SiteRules::problem(good), QString());

    // what labels a failing case, spoil changes one field of the copy, and words is a UTF-8 phrase
    // the Czech refusal must contain.
    struct Case { const char *what; std::function<void(Site &)> spoil; const char *words; };
    const QList<Case> cases = {
        {"missing folder", [&](Site &s) { s.localFolder = dir.path() + "/není"; }, "neexistuje"},
        {"root folder", [](Site &s) { s.localFolder = "/"; }, "Kořen disku"},
        {"root spelled longer", [](Site &s) { s.localFolder = "/tmp/.."; }, "Kořen disku"},
        {"relative folder", [](Site &s) { s.localFolder = "web"; }, "celou cestou"},
        {"remote climbs out", [](Site &s) { s.remoteFolder = "../.."; }, "„..“"},
        {"remote climbs inside", [](Site &s) { s.remoteFolder = "/www/../../etc"; }, "„..“"},
        {"remote control char", [](Site &s) { s.remoteFolder = "/www\r\nDELE x"; }, "řídicí"},
        {"remote name too long", [](Site &s) { s.remoteFolder = "/" + QString(5000, 'a'); }, "příliš dlouhá"},
        {"name with control char", [](Site &s) { s.name = "web\x01"; }, "řídicí"},
        {"name of 5000 characters", [](Site &s) { s.name = QString(5000, 'w'); }, "příliš dlouhé"},
        {"empty name", [](Site &s) { s.name = "  "; }, "jméno webu"},
        {"no server", [](Site &s) { s.server.clear(); }, "FTP serveru"},
        {"server with a path", [](Site &s) { s.server = "host/www"; }, "není platné"},
        {"port out of range", [](Site &s) { s.port = 70000; }, "Port"},
    };
    for (const Case &c : cases) {
        // A fresh copy per case keeps spoilings from piling up: each case carries exactly one
        // fault.
        Site site = good;
        c.spoil(site);
        const QString problem = SiteRules::problem(site);
        // The phrase is matched as a substring, so the rest of the message may change. A failure
        // prints the case's label with the actual text.
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.words))) << c.what << ": " << problem.toStdString();
    }
}

TEST(SiteRules, FilesMapToTheirPlaceInTheSite)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    Site site = goodSite(dir.path() + "/web");
    // "*.bak" matches file names and ".git/" matches a folder named .git, so a/.gitignore still
    // belongs to the site.
    site.ignore = {"*.bak", ".git/"};
    touch(site.localFolder + "/index.htm");
    touch(site.localFolder + "/css/styl.css");
    touch(site.localFolder + "/old.bak");
    touch(site.localFolder + "/.git/config");
    touch(site.localFolder + "/a/.gitignore");
    touch(outside.path() + "/secret.txt");
    // One link leads out of the site and one leads into it from beside it. Both resolve to their
    // real folders before the path is judged.
    QFile::link(outside.path(), site.localFolder + "/out");
    QFile::link(site.localFolder, dir.path() + "/link-to-web");

    EXPECT_EQ(SiteRules::relativePathOf(site, site.localFolder + "/index.htm"), QStringLiteral("index.htm"));
    EXPECT_EQ(SiteRules::relativePathOf(site, site.localFolder + "/css/styl.css"), QStringLiteral("css/styl.css"));
    // Reached through a link to the site's folder: still the site's file.
    EXPECT_EQ(SiteRules::relativePathOf(site, dir.path() + "/link-to-web/index.htm"), QStringLiteral("index.htm"));
    EXPECT_FALSE(SiteRules::relativePathOf(site, site.localFolder + "/old.bak"));
    EXPECT_FALSE(SiteRules::relativePathOf(site, site.localFolder + "/.git/config"));
    EXPECT_EQ(SiteRules::relativePathOf(site, site.localFolder + "/a/.gitignore"), QStringLiteral("a/.gitignore"));
    // A link pointing out of the folder does not make an outside file part of the site.
    EXPECT_FALSE(SiteRules::relativePathOf(site, site.localFolder + "/out/secret.txt"));
    // web2 begins with the same letters as web. A plain prefix test on strings would wrongly take
    // it in.
    EXPECT_FALSE(SiteRules::relativePathOf(site, dir.path() + "/web2/index.htm"));

    // A site nested inside another: siteFor gives the css file to the inner site and index.htm to
    // the outer one, as the two checks below show.
    Site inner = goodSite(site.localFolder + "/css");
    inner.name = "vnořený";
    const QList<Site> sites{site, inner};
    EXPECT_EQ(SiteRules::siteFor(sites, site.localFolder + "/css/styl.css")->name, QStringLiteral("vnořený"));
    EXPECT_EQ(SiteRules::siteFor(sites, site.localFolder + "/index.htm")->name, site.name);
}

TEST(SiteRules, LocalListingSkipsLoopsAndIgnoredFiles)
{
    QTemporaryDir dir;
    Site site = goodSite(dir.path());
    site.ignore = {"*.bak"};
    touch(dir.path() + "/index.htm", "12345");
    touch(dir.path() + "/sub/a.htm");
    touch(dir.path() + "/sub/a.bak");
    // A folder linking back to its parent would never end if followed.
    QFile::link(dir.path(), dir.path() + "/sub/loop");
    QTemporaryDir outside;
    touch(outside.path() + "/secret.txt");
    // A link to a file outside the site is not listed either, even though it sits at the top of
    // the folder.
    QFile::link(outside.path() + "/secret.txt", dir.path() + "/secret.txt");
    QList<SiteEntry> entries = SiteConnection::listLocal(site);
    QStringList paths;
    for (const SiteEntry &e : entries)
        paths << e.path;
    // Sorted because the listing's order is not what is being checked.
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"index.htm", "sub/a.htm"}));
}

TEST(SiteRules, AFolderToCompareIsOneOfTheSite)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    Site site = goodSite(dir.path() + "/web");
    site.ignore = {".git/"};
    touch(site.localFolder + "/img/big/a.png");
    touch(site.localFolder + "/img/b.png");
    touch(site.localFolder + "/index.htm");
    touch(site.localFolder + "/.git/config");
    touch(outside.path() + "/x.htm");
    QFile::link(outside.path(), site.localFolder + "/out");

    struct Case
    {
        const char *typed;
        const char *folder;     // nullptr: refused
        const char *words;      // in the refusal
    };
    // "/" and "" both mean the whole site and give "". Slashes and "./" are normalised away. A
    // ".." that climbs above the site, a control character and a folder the site ignores are
    // refused, each with its own phrase.
    const Case cases[] = {
        {"/", "", nullptr},
        {"", "", nullptr},
        {"img", "img", nullptr},
        {"/img/big/", "img/big", nullptr},
        {"./img//big", "img/big", nullptr},
        {"..", nullptr, "neleží ve složce webu"},
        {"/img/../../etc", nullptr, "neleží ve složce webu"},
        {"img/a\nb", nullptr, "neplatné jméno"},
        {"/.git", nullptr, "vynechává"},
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        QString problem;
        const std::optional<QString> folder = SiteRules::siteFolder(site, typed, &problem);
        // A null folder means the case expects a refusal, and the phrase is then looked for in
        // problem.
        if (c.folder) {
            EXPECT_EQ(folder, QString::fromUtf8(c.folder)) << c.typed << ": " << problem.toStdString();
        } else {
            EXPECT_FALSE(folder) << c.typed;
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.words))) << c.typed << ": " << problem.toStdString();
        }
    }

    QString problem;
    // The site's own folder maps to "", and a trailing slash is dropped from the result.
    EXPECT_EQ(SiteRules::siteFolderOfLocal(site, site.localFolder, &problem), QString());
    EXPECT_EQ(SiteRules::siteFolderOfLocal(site, site.localFolder + "/img/big/", &problem), QStringLiteral("img/big"));
    // Outside, also through a link that leaves the site.
    EXPECT_FALSE(SiteRules::siteFolderOfLocal(site, outside.path(), &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("neleží ve složce webu „Můj web“"))) << problem.toStdString();
    // The "out" link resolves outside the site. dir.path() is the site folder's parent, and web2
    // is a sibling sharing a prefix; all three are refused.
    EXPECT_FALSE(SiteRules::siteFolderOfLocal(site, site.localFolder + "/out", &problem));
    EXPECT_FALSE(SiteRules::siteFolderOfLocal(site, dir.path(), &problem));
    EXPECT_FALSE(SiteRules::siteFolderOfLocal(site, dir.path() + "/web2", &problem));

    // The local side of a folder's comparison: that folder's files, with the site's paths.
    QStringList paths;
    // Paths come back relative to the site, not to the folder that was asked for.
    for (const SiteEntry &e : SiteConnection::listLocal(site, "img"))
        paths << e.path;
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"img/b.png", "img/big/a.png"}));
    // A linked folder and a missing one both give an empty listing rather than a failure.
    EXPECT_TRUE(SiteConnection::listLocal(site, "out").isEmpty());
    EXPECT_TRUE(SiteConnection::listLocal(site, "not-here").isEmpty());
    // The folders offered: the site's own, without links and ignored ones.
    EXPECT_EQ(SiteConnection::localFolders(site), (QStringList{"img", "img/big"}));
}

// The key holds the scheme, the user, an IPv6 host in brackets and the port. The site sets no
// port, yet the key shows 21. The four-argument form must give the same key so the FTP window and
// the site find one entry. A different port or protocol gives another key.
TEST(SiteRules, TheFtpWindowAndASiteShareThePasswordOfAnAccount)
{
    Site site = goodSite(QDir::tempPath());
    site.protocol = FtpProtocol::Ftps;
    site.server = "::1";
    site.user = "autor";
    EXPECT_EQ(SiteRules::passwordKey(site), QStringLiteral("ftps://autor@[::1]:21"));
    EXPECT_EQ(SiteRules::passwordKey(FtpProtocol::Ftps, "::1", 21, "autor"), SiteRules::passwordKey(site));
    EXPECT_NE(SiteRules::passwordKey(FtpProtocol::Ftps, "::1", 990, "autor"), SiteRules::passwordKey(site));
    EXPECT_NE(SiteRules::passwordKey(FtpProtocol::Ftp, "::1", 21, "autor"), SiteRules::passwordKey(site));
}

TEST(SiteStore, KeepsEverySiteAndNoPassword)
{
    QTemporaryDir dir;
    // The program folder is set before defaultFile is asked for, so the file lands inside this
    // test's temporary folder.
    ProgramFolder::setRoot(dir.path());
    Site a = goodSite(dir.path());
    a.protocol = FtpProtocol::Ftps;
    a.port = 2121;
    a.passive = false;
    a.ignore = {"*.bak", ".git/"};
    a.uploadOnSave = true;
    Site b = goodSite(dir.path());
    b.name = QStringLiteral("Druhý \"web\" ✓");
    const QString file = SiteStore::defaultFile();
    EXPECT_TRUE(file.startsWith(dir.path()));
    ASSERT_TRUE(SiteStore::save(file, {a, b}));
    const QList<Site> back = SiteStore::load(file);
    ASSERT_EQ(back.size(), 2);
    // Equality of every field after a round trip. Site a changes protocol, port, passive mode,
    // ignore list and upload-on-save, and site b has quotes and a non-ASCII name.
    EXPECT_TRUE(back.at(0) == a);
    EXPECT_TRUE(back.at(1) == b);

    QFile::remove(file);
    // A missing file is not an error: it gives an empty list.
    EXPECT_TRUE(SiteStore::load(file).isEmpty());
    touch(file, "{not json");
    QString error;
    // Unparsable JSON also gives an empty list, but with an error that says the file is damaged.
    EXPECT_TRUE(SiteStore::load(file, &error).isEmpty());
    EXPECT_TRUE(error.contains("poškozený"));
    // Resets the process-wide root so later tests do not use this test's removed folder.
    ProgramFolder::setRoot(QString());
}

namespace {

QDateTime at(qint64 seconds)
{
    // A fixed base makes the times deterministic; at(500) is 500 s after at(0).
    return QDateTime::fromSecsSinceEpoch(1'700'000'000 + seconds, Qt::UTC);
}

} // namespace

TEST(SiteComparison, TableOfCases)
{
    // The server's clock runs 100 s ahead of ours.
    const qint64 skew = 100;
    // Each entry is a path, a size and a modification time.
    const QList<SiteEntry> local = {
        {"only-local.htm", 10, at(0)},
        {"same.htm", 10, at(0)},
        {"same-within-tolerance.htm", 10, at(0)},
        {"newer-local.htm", 10, at(500)},
        {"newer-remote.htm", 10, at(0)},
        {"size.htm", 10, at(0)},
        {"skew-only.htm", 10, at(0)},
    };
    // Remote times are compared after subtracting the skew. For newer-remote.htm, 400 − 100 = 300
    // > 0 gives NewerRemote. For same-within-tolerance.htm, 101 − 100 = 1 s still counts as Same.
    // For size.htm, 100 − 100 equals local 0, but 11 ≠ 10 bytes gives DifferentSize.
    const QList<SiteEntry> remote = {
        {"only-remote.htm", 10, at(0)},
        {"same.htm", 10, at(100)},
        {"same-within-tolerance.htm", 10, at(101)},
        {"newer-local.htm", 10, at(100)},
        {"newer-remote.htm", 10, at(400)},
        {"size.htm", 11, at(100)},
        // Looks 100 s newer by the numbers, but that is the server's clock.
        {"skew-only.htm", 10, at(100)},
    };
    QHash<QString, SiteState> got;
    // Collected by path, so the order of the rows does not matter here.
    for (const SiteRow &row : SiteComparison::compare(local, remote, skew))
        got.insert(row.path, row.state);
    const QHash<QString, SiteState> expected = {
        {"only-local.htm", SiteState::OnlyLocal},
        {"only-remote.htm", SiteState::OnlyRemote},
        {"same.htm", SiteState::Same},
        {"same-within-tolerance.htm", SiteState::Same},
        {"newer-local.htm", SiteState::NewerLocal},
        {"newer-remote.htm", SiteState::NewerRemote},
        {"size.htm", SiteState::DifferentSize},
        {"skew-only.htm", SiteState::Same},
    };
    EXPECT_EQ(got, expected);
    // Without the skew the server's file would look newer.
    EXPECT_EQ(SiteComparison::compare({local.last()}, {remote.last()}, 0).first().state, SiteState::NewerRemote);
}

TEST(SiteComparison, NewerRemoteFileIsNeverOverwrittenUnasked)
{
    // For a.htm the remote is newer (60 > 0). b.htm is only local. For c.htm the local is newer
    // (50 > 0). d.htm is only remote.
    const QList<SiteRow> rows = SiteComparison::compare(
        {{"a.htm", 1, at(0)}, {"b.htm", 1, at(0)}, {"c.htm", 1, at(50)}},
        {{"a.htm", 1, at(60)}, {"c.htm", 1, at(0)}, {"d.htm", 1, at(0)}}, 0);
    // What the window ticks first: never an upload over the newer remote a.htm, never a delete.
    QList<SiteAction> proposed;
    for (const SiteRow &row : rows)
        proposed << SiteComparison::proposedAction(row.state);
    // The expected list assumes rows in path order a, b, c, d: download a, upload b and c,
    // download d, and no delete anywhere.
    EXPECT_EQ(proposed, (QList<SiteAction>{SiteAction::Download, SiteAction::Upload, SiteAction::Upload,
                                           SiteAction::Download}));
    // The person ticks upload for all: the step over the newer file is named in the confirmation.
    const QList<SiteStep> steps = SiteComparison::plan(rows, QList<SiteAction>(rows.size(), SiteAction::Upload));
    // Uploading all four yields three steps. The first, a.htm, is flagged because it replaces a
    // newer remote file.
    ASSERT_EQ(steps.size(), 3); // d.htm exists only remotely: nothing to upload
    EXPECT_TRUE(steps.at(0).overwritesNewer);
    EXPECT_FALSE(steps.at(1).overwritesNewer);
    const QString text = SiteComparison::planText(steps);
    // The warning section leads the text with its count, ahead of the upload section counting all
    // three steps.
    EXPECT_TRUE(text.startsWith(QStringLiteral("POZOR, přepíše nebo smaže novější soubor (1):\n  a.htm")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nahrát na web (3):")));
    // An empty plan gives a fixed sentence instead of empty sections.
    EXPECT_EQ(SiteComparison::planText({}), QStringLiteral("Není vybrán žádný soubor."));
}

namespace {

// A keyring held in memory. With answers false it acts as an unreachable keyring: read gives
// Unavailable, which differs from NotFound, and write stores nothing and reports false.
class FakeKeyring : public PasswordStore
{
public:
    bool answers = true;
    QHash<QString, QString> kept;
    Result read(const QString &key, QString *password) override
    {
        if (!answers)
            return Result::Unavailable;
        if (!kept.contains(key))
            return Result::NotFound;
        *password = kept.value(key);
        return Result::Found;
    }
    bool write(const QString &key, const QString &password) override
    {
        if (answers)
            kept.insert(key, password);
        return answers;
    }
    // remove works whatever answers says.
    void remove(const QString &key) override { kept.remove(key); }
    // A fixed error text, which the check at the end expects inside the fallback note.
    QString lastError() const override { return QStringLiteral("No keyring"); }
};

} // namespace

TEST(SessionPasswords, KeyringFirstElseMemoryWithOneNote)
{
    auto owned = std::make_unique<FakeKeyring>();
    // The raw pointer stays valid only while the first SessionPasswords owns the keyring. It is
    // not used after that block ends.
    FakeKeyring *keyring = owned.get();
    {
        SessionPasswords passwords(std::move(owned));
        passwords.keep("k", "pw");
        EXPECT_EQ(keyring->kept.value("k"), QStringLiteral("pw"));
        // A keyring that answers takes the password, and there is no fallback note.
        EXPECT_FALSE(passwords.takeFallbackNote());
    }
    auto dead = std::make_unique<FakeKeyring>();
    dead->answers = false;
    SessionPasswords passwords(std::move(dead));
    QString found;
    // The first failed keyring call raises the note. It is taken once and then stays cleared for
    // the rest of the run.
    EXPECT_FALSE(passwords.find("k", &found));
    EXPECT_TRUE(passwords.takeFallbackNote());
    EXPECT_FALSE(passwords.takeFallbackNote()); // once per run
    // With the keyring dead the password is kept in memory, and find returns it without raising
    // the note again.
    passwords.keep("k", "pw2");
    EXPECT_TRUE(passwords.find("k", &found));
    EXPECT_EQ(found, QStringLiteral("pw2"));
    EXPECT_FALSE(passwords.takeFallbackNote());
    // The static note text carries the keyring's own error.
    EXPECT_TRUE(SessionPasswords::fallbackNote("No keyring").contains("No keyring"));
}
