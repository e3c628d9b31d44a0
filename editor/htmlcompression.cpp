#include "editor/htmlcompression.h"

#include <QStringMatcher>

namespace HtmlCompression {

namespace {

struct Pass
{
    const char16_t *find;
    const char16_t *with;
};

// Each pass runs once, on the result of the one before; so 11 spaces end as 2.
const Pass kCompress[] = {
    {u";\r\n", u"; "},
    {u"\r\n", u""},
    {u"\t", u" "},
    {u"    ", u" "},
    {u"   ", u" "},
    {u"  ", u" "},
};

const Pass kDecompress[] = {
    {u">", u">\r\n"},
    {u"; ", u";\r\n"},
};

template <std::size_t N>
QString run(const Pass (&passes)[N], QString text)
{
    for (const Pass &pass : passes)
        text = replaceAll(text, QStringView(pass.find), QStringView(pass.with));
    return text;
}

} // namespace

QString replaceAll(const QString &text, QStringView find, QStringView with)
{
    if (find.isEmpty())
        return text;
    const QStringMatcher matcher(find, Qt::CaseSensitive);
    qsizetype hit = matcher.indexIn(text, 0);
    if (hit < 0)
        return text; // shared, no copy
    // QString::replace moves the tail once per batch of hits when the text grows, which
    // is quadratic on a large page; building the result once keeps it linear.
    QString out;
    out.reserve(with.size() > find.size() ? text.size() + text.size() / 4 : text.size());
    qsizetype from = 0;
    while (hit >= 0) {
        out.append(QStringView(text).mid(from, hit - from));
        out.append(with);
        from = hit + find.size();
        hit = matcher.indexIn(text, from);
    }
    out.append(QStringView(text).mid(from));
    return out;
}

QString compress(const QString &text)
{
    return run(kCompress, text);
}

QString decompress(const QString &text)
{
    return run(kDecompress, text);
}

} // namespace HtmlCompression
