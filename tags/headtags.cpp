/*
 * Produces the HTML text of the head dialogs and the choice lists they offer. Each write function
 * turns one Fields struct plus the editor selection into a TagWrite. BASE, LINK and META lines are
 * handed to TagWrite::anchored with "</HEAD>" as the anchor, while the HTML skeleton is one single
 * piece built around the selection. The META dialog takes its content suggestions from
 * metaHttpEquivContent and metaNameContent, which are fed by readMetaSources from the settings and
 * the mailto history.
 */
#include "tags/headtags.h"

#include "settings/settingskeys.h"
#include "settings/webaddress.h"
#include "tags/taglists.h"
#include "tags/urlhistory.h"

using namespace TagText;

namespace {

const QString kHead = QStringLiteral("</HEAD>");

// One declaration: a public identifier and an optional system path, which htmlDocTypes joins into
// a full line.
struct DocType
{
    const char *publicId;
    const char *systemPath; // nullptr: none
};

const DocType kDocTypes[] = {
    {"-//IETF//DTD HTML 2.0//EN", nullptr},
    {"-//W3C//DTD HTML 3.2//EN", nullptr},
    {"-//W3C//DTD HTML 3.2 Final//EN", nullptr},
    {"-//W3C//DTD HTML 3.2 Draft//EN", nullptr},
    {"-//W3C//DTD HTML 4.0//EN", "/TR/REC-html40/strict.dtd"},
    {"-//W3C//DTD HTML 4.0 Transitional//EN", "/TR/REC-html40/loose.dtd"},
    {"-//W3C//DTD HTML 4.0 Frameset//EN", "/TR/REC-html40/frameset.dtd"},
    {"-//W3C//DTD HTML 4.01//EN", "/TR/html4/strict.dtd"},
    {"-//W3C//DTD HTML 4.01 Transitional//EN", "/TR/html4/loose.dtd"},
    {"-//W3C//DTD HTML 4.01 Frameset//EN", "/TR/html4/frameset.dtd"},
};

} // namespace

QStringList htmlDocTypes()
{
    QStringList list;
    for (const DocType &t : kDocTypes) {
        // The first entry yields <!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML 2.0//EN">. An entry with
        // a system path gets it as a second quoted string after the fixed host prefix, before the
        // closing ">".
        QString line = QStringLiteral("<!DOCTYPE HTML PUBLIC \"") + QLatin1String(t.publicId) + QLatin1Char('"');
        if (t.systemPath)
            line += QStringLiteral(" \"http://www.w3.org") + QLatin1String(t.systemPath) + QLatin1Char('"');
        list << line + QLatin1Char('>');
    }
    return list;
}

QString generatorVersion(const QString &version)
{
    QStringList parts = version.split(QLatin1Char('.'));
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        numbers << QString::number(parts.at(i).toLongLong());
    return numbers.join(QLatin1Char('.'));
}

TagWrite writeHtml(const HtmlFields &f, const QString &selection, const QString &version)
{
    const QStringList types = htmlDocTypes();
    // Any index outside the ten entries, negative ones included, falls back to entry 8.
    const QString type = types.value(f.docType, types.at(8));
    const QString generator = QStringLiteral("   <META") + attribute("NAME", QStringLiteral("GENERATOR"))
        + attribute("CONTENT", QStringLiteral("Lantora Web ") + generatorVersion(version)) + QLatin1Char('>');
    // The selection lands right after "</HEAD>" and before "</HTML>", so selected text ends up
    // after the head.
    return TagWrite::single(type + crlf + QStringLiteral("<HTML>") + crlf + QStringLiteral("<HEAD>") + crlf
                            + QStringLiteral("   <TITLE>") + f.title + QStringLiteral("</TITLE>") + crlf
                            + generator + crlf + kHead + selection + crlf + QStringLiteral("</HTML>"));
}

TagWrite writeBase(const BaseFields &f, const QString &selection)
{
    // With neither an address nor a target there is nothing to write; a prefix alone does not
    // count.
    if (f.address.isEmpty() && f.target.isEmpty())
        return TagWrite::nothing();
    // The selection is kept in front of the new BASE line.
    QString text = selection + QStringLiteral("   <BASE");
    if (!f.address.isEmpty())
        text += attribute("HREF", f.prefix + f.address);
    text += attributeIfFilled("TARGET", f.target) + QLatin1Char('>');
    return TagWrite::anchored(text, kHead);
}

QStringList linkRelations()
{
    return TagLists::of({"", "alternate", "appendix", "bookmark", "chapter", "contents", "copyright",
                         "glossary", "help", "index", "next", "prev", "previous", "start", "section",
                         "stylesheet", "subsection"});
}

TagWrite writeLink(const LinkFields &f, const QString &selection)
{
    // Without an address no LINK is written, even when REL or TYPE is filled. REL and TYPE appear
    // only when they are not empty.
    if (f.address.isEmpty())
        return TagWrite::nothing();
    const QString text = selection + QStringLiteral("   <LINK") + attribute("HREF", f.prefix + f.address)
        + attributeIfFilled("REL", f.rel) + attributeIfFilled("TYPE", f.type) + QLatin1Char('>');
    return TagWrite::anchored(text, kHead);
}

QStringList metaHttpEquivs()
{
    return TagLists::of({"", "Content-Language", "Content-Type", "Expires", "Refresh", "Reply-To"});
}

QStringList metaNames()
{
    return TagLists::of({"", "Author", "Cache-Control", "Copyright", "Description", "Keywords", "Pragma", "Robots"});
}

MetaContent metaHttpEquivContent(const QString &choice, const MetaSources &sources)
{
    // Each branch returns the text to preset and the list to offer. For example, "Content-Type"
    // presets "text/html; charset=iso-8859-1" and lists one such line for each character set.
    if (choice == QLatin1String("Content-Language"))
        return {QStringLiteral("en"),
                TagLists::of({"ar", "cs", "da", "de", "es", "fi", "fr", "hr", "hu", "it", "ja", "ko", "nl",
                              "no", "pl", "pt", "ru", "sk", "sv", "tr", "zh"})};
    if (choice == QLatin1String("Content-Type")) {
        const QString lead = QStringLiteral("text/html; charset=");
        QStringList list;
        for (const QString &set : TagLists::of({"iso-2022-jp", "iso-2022-kr", "iso-8859-1", "iso-8859-2",
                                                "iso-8859-3", "iso-8859-4", "iso-8859-5", "iso-8859-6",
                                                "iso-8859-7", "iso-8859-8", "iso-8859-9", "windows-1250",
                                                "windows-1251", "windows-1252", "windows-1253", "windows-1254",
                                                "windows-1255", "windows-1256", "windows-1257", "EUC-JP",
                                                "SHIFT_JIS", "Unicode", "utf-8", "utf-16"}))
            list << lead + set;
        return {lead + QStringLiteral("iso-8859-1"), list};
    }
    if (choice == QLatin1String("Expires")) {
        const QString lead = QStringLiteral("Tue, 20 Aug 20");
        const QString tail = QStringLiteral(" 14:25:27 GMT");
        QStringList list;
        // The numbers 10, 15, … 50 are placed between the fixed lead and tail, which gives nine
        // entries.
        for (int year = 10; year <= 50; year += 5)
            list << lead + QString::number(year) + tail;
        return {lead + QStringLiteral("05") + tail, list};
    }
    if (choice == QLatin1String("Refresh")) {
        QStringList list = TagLists::of({"5;URL=http://", "10;URL=http://", "15;URL=http://", "20;URL=http://"});
        // The last Refresh suggestion is built from WebAddress::site() followed by "index.php".
        list << QStringLiteral("10;URL=") + WebAddress::site() + QStringLiteral("index.php");
        return {QStringLiteral("10;URL=http://"), list};
    }
    if (choice == QLatin1String("Reply-To"))
        return {QStringLiteral("@"), sources.replyTo};
    // Unknown choices, the empty first entry included, give empty text and a list that holds one
    // empty string.
    return {QString(), {QString()}};
}

MetaContent metaNameContent(const QString &choice, const MetaSources &sources)
{
    if (choice == QLatin1String("Author"))
        return {sources.authors.value(0), sources.authors};
    if (choice == QLatin1String("Cache-Control"))
        return {QStringLiteral("no-cache"), TagLists::of({"Public", "Private", "no-cache", "no-store"})};
    if (choice == QLatin1String("Copyright"))
        return {QString(), {sources.copyright}};
    if (choice == QLatin1String("Pragma"))
        return {QStringLiteral("no-cache"), {QStringLiteral("no-cache")}};
    if (choice == QLatin1String("Robots"))
        return {QStringLiteral("NOINDEX,FOLLOW"),
                TagLists::of({"INDEX,FOLLOW", "INDEX,NOFOLLOW", "NOINDEX,FOLLOW", "NOINDEX,NOFOLLOW"})};
    return {QString(), {QString()}};
}

MetaSources readMetaSources()
{
    MetaSources sources;
    // One entry for each key of SettingsKeys::AuthorNames, in key order, empty values included.
    for (const SettingKey &key : SettingsKeys::AuthorNames)
        sources.authors << SettingsKeys::read(key);
    sources.copyright = SettingsKeys::read(SettingsKeys::Copyright);
    sources.replyTo = UrlHistory::forPrefix(QStringLiteral("mailto:"));
    return sources;
}

TagWrite writeMeta(const MetaFields &f, const QString &selection)
{
    QString line;
    // NAME takes precedence, so when both NAME and HTTP-EQUIV are filled only NAME is written.
    // With neither, the line stays empty and is still passed to anchored. CONTENT is written even
    // when it is empty.
    if (!f.name.isEmpty())
        line = selection + QStringLiteral("   <META") + attribute("CONTENT", f.content) + attribute("NAME", f.name)
            + QLatin1Char('>');
    else if (!f.httpEquiv.isEmpty())
        line = selection + QStringLiteral("   <META") + attribute("CONTENT", f.content)
            + attribute("HTTP-EQUIV", f.httpEquiv) + QLatin1Char('>');
    return TagWrite::anchored(line, kHead);
}
