/*
 * Builds the shared value lists that the tag dialogs put into their combo boxes. of turns a table
 * of UTF-8 literals into a QStringList and is the common builder. targets and the MIME types are
 * fixed tables, while numbers makes a run of decimal texts. The MIME list is built once, on the
 * first call, and each later call returns a copy of that one list.
 */
#include "tags/taglists.h"

namespace TagLists {

// Used by the fixed lists here and by dialogs for their own small tables; the order of the
// literals is kept as given.
QStringList of(std::initializer_list<const char *> items)
{
    QStringList list;
    // Reserving the exact count avoids regrowth while appending.
    list.reserve(int(items.size()));
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

QStringList targets()
{
    // The leading empty entry lets a dialog leave the target unset; unlike mimeTypes, this list is
    // built anew on each call.
    return of({"", "_blank", "_parent", "_self", "_top"});
}

QStringList mimeTypes()
{
    // A function-local static is initialised once, in a thread-safe way, on the first call; later
    // calls return a copy that shares its data through Qt's implicit sharing. The leading empty
    // entry stands for "no type chosen".
    static const QStringList list = of({
        "",
        "application/activemessage", "application/applefile", "application/atomicmail", "application/batch-smtp",
        "application/beep+xml", "application/cals-1840", "application/cybercash", "application/dca-rft",
        "application/dvcs", "application/eshop", "application/http", "application/hyperstudio",
        "application/Index", "application/Index.cmd", "application/Index.response", "application/Index.obj",
        "application/Index.vnd", "application/mac-binhex40", "application/macwriteii", "application/mathematica",
        "application/msword", "application/news-message-id", "application/news-transmission", "application/oda",
        "application/pdf", "application/postscript", "application/remote-printing", "application/rtf",
        "application/sgml", "application/sgml-open-catalog", "application/vnd.audiograph", "application/vnd.cybank",
        "application/vnd.eudora.data", "application/vnd.httphone", "application/vnd.mozilla.xul+xml", "application/vnd.ms-excel",
        "application/vnd.ms-lrm", "application/vnd.ms-powerpoint", "application/vnd.ms-project", "application/vnd.ms-tnef",
        "application/vnd.ms-works", "application/vnd.musician", "application/vnd.palm", "application/vnd.seemail",
        "application/vnd.svd", "application/vnd.visio", "application/vnd.wap.sic", "application/vnd.wap.slc",
        "application/vnd.wap.wbxml", "application/vnd.wap.wmlc", "application/vnd.wap.wmlscriptc", "application/vnd.webturbo",
        "application/vnd.xara", "application/wordperfect5.1", "application/x-netcdf", "application/x-textinfo",
        "application/x-troff", "application/x-troff-man", "application/x-troff-me", "application/x-troff-ms",
        "application/x-wais-source", "application/xml", "application/xml-dtd", "application/xml-external-parsed-entity",
        "application/zip", "audio/basic", "audio/mpeg", "audio/telephone-event",
        "audio/tone", "audio/vnd.qcelp", "audio/vnd.vmx.cvsd", "audio/x-aiff",
        "audio/x-wav", "audio/x-mp3", "audio/x-mid", "image/cgm",
        "image/gif", "image/ief", "image/jpeg", "image/png",
        "image/tiff", "image/vnd.dwg", "image/vnd.dxf", "image/vnd.fpx",
        "image/vnd.mix", "image/vnd.svf", "image/vnd.wap.wbmp", "image/x-cmu-raster",
        "image/x-portable-anymap", "image/x-portable-bitmap", "image/x-portable-graymap", "image/x-portable-pixmap",
        "image/x-rgb", "image/x-xbitmap", "image/x-xpixmap", "image/x-xwindowdump",
        "text/calendar", "text/css", "text/ecmascript", "text/enriched",
        "text/html", "text/jscript", "text/javascript", "text/plain",
        "text/prs.lines.tag", "text/rfc822-headers", "text/richtext", "text/rtf",
        "text/sgml", "text/tab-separated-values", "text/vbs", "text/vbscript",
        "text/vnd.abc", "text/vnd.curl", "text/vnd.DMClientScript", "text/vnd.ms-mediapackage",
        "text/vnd.wap.si", "text/vnd.wap.sl", "text/vnd.wap.wml", "text/vnd.wap.wmlscript",
        "text/x-setext", "text/xml", "text/xml-external-parsed-entity", "video/quicktime",
        "video/MP4V-ES", "video/mpeg", "video/pointer", "video/vnd.mpegurl",
        "video/x-msvideo", "video/x-sgi-movie",
    });
    return list;
}

// Inclusive at both ends: numbers(1, 3, true) gives "", "1", "2", "3". When from is greater than
// to, the loop never runs, and the list holds only the optional empty entry.
QStringList numbers(int from, int to, bool withEmpty)
{
    QStringList list;
    if (withEmpty)
        list << QString();
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

} // namespace TagLists
