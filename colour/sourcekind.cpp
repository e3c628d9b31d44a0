/*
 * Maps file names to source kinds by their last suffix, and converts kinds to and from display
 * names, through two fixed tables searched in order. sourceKindName and sourceKindFromName share
 * kNames, so a name produced by one reads back as the same kind through the other.
 */
#include "colour/sourcekind.h"

#include <QFileInfo>

namespace {

struct KindEnding
{
    const char *suffix;
    SourceKind kind;
};

const KindEnding kEndings[] = {
    {"htm", SourceKind::Html},   {"html", SourceKind::Html},      {"shtml", SourceKind::Html},
    {"xhtml", SourceKind::Html}, {"css", SourceKind::Css},        {"js", SourceKind::JavaScript},
    {"mjs", SourceKind::JavaScript}, {"php", SourceKind::Php},    {"php3", SourceKind::Php},
    {"php4", SourceKind::Php},   {"php5", SourceKind::Php},       {"phtml", SourceKind::Php},
    {"xml", SourceKind::Xml},    {"xsl", SourceKind::Xml},        {"xslt", SourceKind::Xml},
    {"svg", SourceKind::Xml},    {"rss", SourceKind::Xml},        {"dtd", SourceKind::Xml},
};

struct KindName
{
    SourceKind kind;
    const char *name;
};

const KindName kNames[] = {
    {SourceKind::Html, "HTML"}, {SourceKind::Css, "CSS"}, {SourceKind::JavaScript, "JavaScript"},
    {SourceKind::Php, "PHP"},   {SourceKind::Xml, "XML"},
};

} // namespace

SourceKind sourceKindForFileName(const QString &fileName)
{
    // QFileInfo::suffix takes the text after the last dot, lowercased here, so "Page.tar.HTML"
    // yields "html" and Html. A name with no dot gives an empty suffix, which matches no entry.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const KindEnding &e : kEndings) {
        if (suffix == QLatin1String(e.suffix))
            return e.kind;
    }
    return SourceKind::None;
}

QString sourceKindName(SourceKind kind)
{
    for (const KindName &n : kNames) {
        if (n.kind == kind)
            return QString::fromLatin1(n.name);
    }
    return QString();
}

SourceKind sourceKindFromName(const QString &name)
{
    for (const KindName &n : kNames) {
        // The comparison is case sensitive: "HTML" gives Html, but "html" gives None.
        if (name == QLatin1String(n.name))
            return n.kind;
    }
    return SourceKind::None;
}
