#include "editor/livepreviewpage.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace LivePreviewPage {

namespace {

// Where the base goes: after a leading document type (a tag before it would switch the
// page to quirks mode), else at the very start.
qsizetype insertionPoint(const QString &text)
{
    static const QRegularExpression doctype(QStringLiteral("\\A(?:\\x{FEFF})?\\s*<!doctype[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = doctype.match(text);
    return m.hasMatch() ? m.capturedEnd() : 0;
}

} // namespace

QString compose(const QString &text, const QUrl &folder)
{
    static const QRegularExpression ownBase(QStringLiteral("<base\\s[^>]*href"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression refresh(
        QStringLiteral("(<meta\\s[^>]*)http-equiv(\\s*=\\s*[\"']?\\s*refresh)"),
        QRegularExpression::CaseInsensitiveOption);
    QString page = text;
    page.replace(refresh, QStringLiteral("\\1data-inert-http-equiv\\2"));
    if (folder.isEmpty() || page.contains(ownBase))
        return page;
    const QString base = QStringLiteral("<base href=\"%1\">")
                             .arg(QString::fromUtf8(folder.toEncoded()).toHtmlEscaped());
    page.insert(insertionPoint(page), base);
    return page;
}

QUrl folderOf(const QString &documentPath)
{
    QString folder = QFileInfo(documentPath).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QUrl::fromLocalFile(folder);
}

} // namespace LivePreviewPage
