// The reference lists and templates the program ships: their format and their validity.
#include "panel/standardlist.h"
#include "panel/webstandards.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Reads the resource root from LANTORA_RESOURCES; when the variable is unset the result is empty,
// and QDir then resolves the paths below against the current directory.
QString resources()
{
    return QString::fromLocal8Bit(qgetenv("LANTORA_RESOURCES"));
}

// An unreadable file reads as empty. That fails the first test at once, and in the XML test it
// means --valid is not added.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a tool and returns its exit code. Stdout and stderr are merged so a failure shows
// everything the tool printed. A run longer than 60 seconds, or one that crashes, returns -1,
// which never equals the expected 0.
int run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(60000))
        return -1;
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

// Every web standard's data file must be non-empty. Each line must end in CR LF, hold exactly one
// 0x95 bullet, contain no UTF-8 lead bytes and parse to one entry with a non-blank text and a
// description of at least three characters.
TEST(ShippedLists, EveryLineIsAnEntryInWindows1250WithCrLf)
{
    for (const WebStandard &s : kWebStandards) {
        const QString path = QDir(resources()).filePath(QString::fromLatin1(s.dataFile));
        const QByteArray bytes = bytesOf(path);
        ASSERT_FALSE(bytes.isEmpty()) << path.toStdString();
        EXPECT_TRUE(bytes.endsWith("\r\n")) << s.caption;
        QList<QByteArray> lines = bytes.split('\n');
        lines.removeLast(); // after the last CR LF
        QSet<QString> elements;
        for (const QByteArray &raw : lines) {
            // ASSERT ends the test at the first line that breaks the format, before that line is
            // parsed.
            ASSERT_TRUE(raw.endsWith('\r')) << s.caption << ": a line without CR LF: " << raw.constData();
            // chopped(1) drops the CR, so any CR still left in the line is a stray one.
            const QByteArray line = raw.chopped(1);
            ASSERT_FALSE(line.contains('\r')) << s.caption;
            ASSERT_EQ(line.count('\x95'), 1) << s.caption << ": " << line.constData();
            // UTF-8 sneaking in would show as the lead bytes of two-byte sequences.
            EXPECT_FALSE(line.contains("\xC3") || line.contains("\xC5") || line.contains("\xE2\x80"))
                << s.caption << ": " << line.constData();
            const QList<StandardEntry> e = StandardList::parse(line);
            ASSERT_EQ(e.size(), 1);
            EXPECT_FALSE(e[0].text.trimmed().isEmpty()) << s.caption;
            EXPECT_GE(e[0].description.trimmed().size(), 3) << s.caption << ": " << line.constData();
            // Attribute entries must begin with " - " and may repeat within a file; every other
            // entry may occur only once.
            if (e[0].icon == StandardEntry::Attribute)
                EXPECT_TRUE(e[0].text.startsWith(QLatin1String(" - "))) << s.caption << line.constData();
            else
                EXPECT_FALSE(elements.contains(e[0].text)) << s.caption << ": twice " << line.constData();
            // Every entry is recorded, attributes included, but only non-attribute entries are
            // checked against the set.
            elements.insert(e[0].text);
        }
    }
}

// Each shipped list must hold at least atLeast entries and contain every listed name exactly as
// written; attribute names appear in their " - " form.
TEST(ShippedLists, CoverTheLanguages)
{
    struct Expect
    {
        const char *file;
        int atLeast;
        QStringList names;
    };
    const Expect expects[] = {
        {"data/HTML.TXT", 300, {"A", "TABLE", "BR", "IMG", "ARTICLE", "VIDEO", "!--", " - HREF", "ACRONYM", "WBR"}},
        {"data/CSS.TXT", 150, {"color", "display", " - font-size", " - margin-left", "z-index", "@media", " - flex-wrap"}},
        {"data/JAVASCRIPT.TXT", 200, {"Array", "document", " - getElementById()", "JSON", "Promise", " - addEventListener()"}},
        {"data/ASP.TXT", 60, {"Request", "Response", "Server", "Session", "Application", " - Redirect"}},
        {"data/PHP.TXT", 200, {"echo", "foreach", "strlen()", "htmlspecialchars()", "$_POST", "PDO"}},
        {"data/VRML.TXT", 54, {"Shape", "Transform", "IndexedFaceSet", "Viewpoint", "#VRML V2.0 utf8"}},
        {"data/XML.TXT", 50, {"?xml", "!DOCTYPE", "!ELEMENT", "!ATTLIST", "xsl:template", "xsl:value-of"}},
    };
    for (const Expect &x : expects) {
        // Each path is resolved against the resource root, the same way as in the format test.
        const QList<StandardEntry> entries =
            StandardList::load(QDir(resources()).filePath(QString::fromLatin1(x.file)));
        EXPECT_GE(entries.size(), x.atLeast) << x.file;
        QSet<QString> texts;
        for (const StandardEntry &e : entries)
            texts.insert(e.text);
        for (const QString &name : x.names)
            EXPECT_TRUE(texts.contains(name)) << x.file << ": " << name.toStdString();
    }
}

// Each standard's template folder must contain at least one file; a missing folder lists nothing
// and fails the same way.
TEST(ShippedTemplates, EveryLanguageHasTemplates)
{
    for (const WebStandard &s : kWebStandards) {
        const QDir folder(QDir(resources()).filePath(QString::fromLatin1(s.templateFolder)));
        EXPECT_FALSE(folder.entryList(QDir::Files).isEmpty()) << s.templateFolder;
    }
}

TEST(ShippedTemplates, HtmlPassesTidy)
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    // A missing tidy fails the test rather than skipping it.
    ASSERT_FALSE(tidy.isEmpty()) << "tidy is installed by scripts/setup.sh";
    // The HTML templates and the program's own manual.
    for (const char *sub : {"sablony/html", "napoveda"}) {
        const QDir folder(QDir(resources()).filePath(QString::fromLatin1(sub)));
        const QStringList pages = folder.entryList({QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files);
        // Both folders must hold at least one .htm or .html page, so an empty or misplaced folder
        // cannot pass by checking nothing.
        EXPECT_FALSE(pages.isEmpty()) << sub;
        for (const QString &name : pages) {
            QString output;
            // -e limits tidy's output to errors and warnings and -q drops the extras. Any nonzero
            // exit fails that page and prints what tidy reported.
            EXPECT_EQ(run(tidy, {QStringLiteral("-e"), QStringLiteral("-q"), folder.filePath(name)}, &output), 0)
                << name.toStdString() << "\n" << output.toStdString();
        }
    }
}

TEST(ShippedTemplates, XmlIsWellFormedAndValid)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint is installed by scripts/setup.sh";
    const QDir folder(QDir(resources()).filePath(QStringLiteral("sablony/xml")));
    const QStringList files = folder.entryList({QStringLiteral("*.xml"), QStringLiteral("*.xsl")}, QDir::Files);
    EXPECT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        // --noout checks the file without echoing the parsed document; when --valid is prepended,
        // the file path stays last.
        QStringList args{QStringLiteral("--noout"), folder.filePath(name)};
        // A document with a DOCTYPE must also obey it.
        if (bytesOf(folder.filePath(name)).contains("<!DOCTYPE"))
            args.prepend(QStringLiteral("--valid"));
        QString output;
        EXPECT_EQ(run(xmllint, args, &output), 0) << name.toStdString() << "\n" << output.toStdString();
    }
}
