/*
 * Holds the file browser page's rules that need no window: the fixed list of patterns, how a
 * pattern splits into wildcard masks, how a folder and a name are joined, and the check of a typed
 * name before a folder or file is created. None of the functions keeps state, so they can be
 * called in any order.
 */
#include "panel/filebrowserrules.h"

namespace FileBrowserRules {

QStringList patterns()
{
    return {QStringLiteral("*.asa;*.asp"),        QStringLiteral("*.cgi;*.pl"),
            QStringLiteral("*.class"),            QStringLiteral("*.dhtml;*.phtml;*.shtml"),
            QStringLiteral("*.htm;*.html;*.css"), QStringLiteral("*.java;*.js;*.vbs"),
            QStringLiteral("*.php;*.php3;*.phtml"), QStringLiteral("*.rtf;*.txt"),
            QStringLiteral("*.sql"),              QStringLiteral("*.xml;*.xsl;*.dtd"),
            QStringLiteral("*.*")};
}

QStringList nameFilters(const QString &pattern)
{
    QStringList masks;
    // Each ";"-separated part is trimmed and empty parts are skipped, so "*.htm; ;*.css" gives
    // {"*.htm", "*.css"}.
    for (const QString &part : pattern.split(QLatin1Char(';'))) {
        const QString mask = part.trimmed();
        if (mask.isEmpty())
            continue;
        // "*.*" means every file, also those without a dot in the name.
        masks << (mask == QLatin1String("*.*") ? QStringLiteral("*") : mask);
    }
    // An empty or all-blank pattern still lists every file rather than none.
    if (masks.isEmpty())
        masks << QStringLiteral("*");
    return masks;
}

QString join(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// The checks run in this order and the first that fails gives the message, so a name of spaces
// only is refused as blank before any other test.
QString refusalFor(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Musíte zadat jméno.");
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("Jméno nesmí obsahovat znak \"/\".");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Jméno \".\" ani \"..\" nelze použít.");
    if (name.contains(QChar(0)))
        return QStringLiteral("Jméno obsahuje nepovolený znak.");
    return QString();
}

} // namespace FileBrowserRules
