#include "editor/documentfile.h"

#include "editor/linebreaks.h"
#include "platform/cp1250.h"
#include "rtf/rtfdocumentreader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Past this a document cannot be edited anyway; refusing keeps memory bounded.
constexpr qint64 kMaxDocumentBytes = qint64(1) << 30;

QString osError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// A file whose owner may not write it counts as read-only, as the read-only attribute would,
// even for root; QSaveFile alone would replace it because it only needs the folder.
bool isReadOnlyFile(const QFileInfo &info)
{
    return info.exists() && info.isFile()
           && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner));
}

bool decodeUtf8Strict(const QByteArray &bytes, QString *text)
{
    // Stateless: a sequence cut off at the end is an error, not something to wait for.
    // ConvertInitialBom: a second BOM after the one we stripped stays in the text.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    *text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

ReadResult decodeDocumentBytes(const QByteArray &bytes)
{
    ReadResult result;
    result.ok = true;
    if (looksLikeRtf(bytes)) {
        result.isRtf = true;
        result.rtf = bytes;
        return result;
    }

    QString decoded;
    const bool hasBom = bytes.startsWith(kUtf8Bom);
    if (decodeUtf8Strict(hasBom ? bytes.mid(kUtf8Bom.size()) : bytes, &decoded)) {
        result.format.encoding = hasBom ? DocumentFormat::Encoding::Utf8Bom : DocumentFormat::Encoding::Utf8;
    } else {
        decoded = Cp1250::decode(bytes);
        result.format.encoding = DocumentFormat::Encoding::Windows1250;
    }

    LineBreaks::Counts breaks;
    result.text = LineBreaks::toCrLf(decoded, &breaks);
    // The style most breaks use; a tie goes to the first break; no break at all means LF,
    // as for a new document.
    if (breaks.crlf != breaks.other)
        result.format.crlf = breaks.crlf > breaks.other;
    else
        result.format.crlf = breaks.crlf > 0 && breaks.firstIsCrlf;
    return result;
}

ReadResult readDocumentFile(const QString &path)
{
    ReadResult result;
    const QFileInfo info(path);
    if (info.isDir()) {
        result.error = osError(EISDIR);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    if (file.size() > kMaxDocumentBytes) {
        result.error = osError(EFBIG);
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    return decodeDocumentBytes(bytes);
}

QByteArray encodeDocumentText(const QString &text, const DocumentFormat &format, DocumentFormat *written)
{
    DocumentFormat actual = format;
    const QString body = LineBreaks::withEol(text, format.crlf ? u"\r\n" : u"\n");
    QByteArray bytes;
    if (format.encoding == DocumentFormat::Encoding::Windows1250) {
        bool lossy = false;
        bytes = Cp1250::encode(body, &lossy);
        if (lossy) {
            // With a BOM a browser reads the page as UTF-8 even where its meta tag still
            // names windows-1250, and our own reader keeps the BOM on the next save.
            actual.encoding = DocumentFormat::Encoding::Utf8Bom;
        }
    }
    if (actual.encoding == DocumentFormat::Encoding::Utf8)
        bytes = body.toUtf8();
    else if (actual.encoding == DocumentFormat::Encoding::Utf8Bom)
        bytes = kUtf8Bom + body.toUtf8();
    if (written)
        *written = actual;
    return bytes;
}

WriteResult writeDocumentFile(const QString &path, const QString &crlfText, const DocumentFormat &format)
{
    DocumentFormat written;
    const QByteArray bytes = encodeDocumentText(crlfText, format, &written);
    WriteResult result = writeDocumentBytes(path, bytes);
    result.written = written;
    result.fellBackToUtf8 = written.encoding != format.encoding;
    return result;
}

WriteResult writeDocumentBytes(const QString &path, const QByteArray &bytes)
{
    WriteResult result;
    const QFileInfo info(path);
    if (info.isDir()) {
        result.error = osError(EISDIR);
        return result;
    }
    if (isReadOnlyFile(info)) {
        result.error = osError(EACCES);
        return result;
    }
    // Written beside the target and renamed over it: a failure at any step leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }
    if (file.write(bytes) != bytes.size()) {
        result.error = file.errorString();
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

bool isRtfPath(const QString &path)
{
    return path.right(3).compare(QLatin1String("RTF"), Qt::CaseInsensitive) == 0;
}

QString fileSizeText(qint64 bytes, const QLocale &locale)
{
    if (bytes < 0)
        bytes = 0;
    // Hundredths of a kB, bytes * 100 / 1024 = bytes * 25 / 256, split so that it cannot overflow.
    const qint64 high = bytes / 256;
    const qint64 low = bytes % 256;
    qint64 hundredths = high * 25 + (low * 25) / 256;
    const qint64 remainder = (low * 25) % 256;
    if (remainder > 128 || (remainder == 128 && hundredths % 2 != 0))
        ++hundredths;

    QString text = QLatin1Char(' ') + QString::number(hundredths / 100);
    const qint64 fraction = hundredths % 100;
    if (fraction != 0) {
        text += locale.decimalPoint();
        text += QLatin1Char(char('0' + fraction / 10));
        if (fraction % 10 != 0)
            text += QLatin1Char(char('0' + fraction % 10));
    }
    return text + QLatin1String(" kB");
}

QString fileSizeTextForPath(const QString &path, const QLocale &locale)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return fileSizeText(0, locale);
    return fileSizeText(info.size(), locale);
}
