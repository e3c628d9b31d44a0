#include "editor/documentfile.h"

#include "editor/linebreaks.h"
#include "platform/cp1250.h"
#include "rtf/rtfdocumentreader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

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

// A byte-order mark and a whole number of 16-bit units.
std::optional<DocumentFormat::Encoding> utf16Encoding(const QByteArray &bytes)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE)
        return DocumentFormat::Encoding::Utf16Le;
    if (b0 == 0xFE && b1 == 0xFF)
        return DocumentFormat::Encoding::Utf16Be;
    return std::nullopt;
}

// Unit by unit, so that whatever the file holds (a lone surrogate included) comes back the same.
QString decodeUtf16(const QByteArray &bytes, DocumentFormat::Encoding encoding)
{
    const bool le = encoding == DocumentFormat::Encoding::Utf16Le;
    const qsizetype units = bytes.size() / 2 - 1;
    QString text(units, Qt::Uninitialized);
    QChar *out = text.data();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData()) + 2;
    for (qsizetype i = 0; i < units; ++i, in += 2)
        out[i] = QChar(le ? char16_t(in[0] | in[1] << 8) : char16_t(in[0] << 8 | in[1]));
    return text;
}

QByteArray encodeUtf16(QStringView text, DocumentFormat::Encoding encoding)
{
    const bool le = encoding == DocumentFormat::Encoding::Utf16Le;
    QByteArray bytes((text.size() + 1) * 2, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    const auto put = [&out, le](char16_t u) {
        *out++ = le ? u & 0xFF : u >> 8;
        *out++ = le ? u >> 8 : u & 0xFF;
    };
    put(0xFEFF);
    for (const QChar ch : text)
        put(ch.unicode());
    return bytes;
}

// Text has few control bytes besides tab, line ends, form feed and escape; a picture or an
// archive has them throughout. One in twenty bytes of the first 64 kB decides.
bool looksBinary(const QByteArray &bytes)
{
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 64 * 1024);
    qsizetype controls = 0;
    for (qsizetype i = 0; i < sample; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1B) || b == 0x7F)
            ++controls;
    }
    return controls > 0 && controls * 20 >= sample;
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
    if (const auto utf16 = utf16Encoding(bytes)) {
        decoded = decodeUtf16(bytes, *utf16);
        result.format.encoding = *utf16;
    } else if (decodeUtf8Strict(hasBom ? bytes.mid(kUtf8Bom.size()) : bytes, &decoded)) {
        result.format.encoding = hasBom ? DocumentFormat::Encoding::Utf8Bom : DocumentFormat::Encoding::Utf8;
    } else {
        decoded = Cp1250::decode(bytes);
        result.format.encoding = DocumentFormat::Encoding::Windows1250;
        result.binary = looksBinary(bytes);
    }

    result.text = LineEnds::read(decoded, &result.format.lineEnds);
    result.format.crlf = result.format.newBreakForm() == LineEnds::Form::CrLf;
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
    const QString body = format.lineEnds.write(text, format.newBreakForm(), &actual.lineEnds);
    QByteArray bytes;
    switch (format.encoding) {
    case DocumentFormat::Encoding::Windows1250: {
        bool lossy = false;
        bytes = Cp1250::encode(body, &lossy);
        if (lossy) {
            // With a BOM a browser reads the page as UTF-8 even where its meta tag still
            // names windows-1250, and our own reader keeps the BOM on the next save.
            actual.encoding = DocumentFormat::Encoding::Utf8Bom;
        }
        break;
    }
    case DocumentFormat::Encoding::Utf16Le:
    case DocumentFormat::Encoding::Utf16Be:
        bytes = encodeUtf16(body, format.encoding);
        break;
    default:
        break;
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
