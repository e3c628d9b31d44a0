/*
 * Reads a document's bytes into CR LF text plus the format needed to write it back, and encodes
 * that text back into bytes. decodeAs makes the choice. RTF bytes are kept raw. Bytes with a
 * UTF-16 mark and an even length are decoded unit by unit. Anything else is tried as strict UTF-8
 * first, then falls back to a guessed or forced encoding decoded in slices, after which
 * LineEnds::read turns every break into CR LF. encodeDocumentText runs the other way:
 * LineEnds::write restores each break's form, then the bytes are encoded, and a single-byte page
 * that cannot hold a character switches to UTF-8 with a BOM. Every loop asks ProgressSteps before
 * each slice or unit, and progressPart splits one FileProgress among reading, decoding and line
 * ends.
 */
#include "editor/documentfile.h"

#include "editor/encodingdetector.h"
#include "editor/linebreaks.h"
#include "rtf/rtfdocumentreader.h"
#include "settings/programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

#include <cerrno>

namespace {

// The UTF-8 byte-order mark. It is stripped on reading and recorded as Utf8Bom, and on writing it
// is put back as the prefix for Utf8Bom.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Decoding and encoding go in slices of this many units, with progress between them.
constexpr qsizetype kSlice = qsizetype(1) << 20;

// Invalid comes only from the strict UTF-8 decoder and sends decodeAs to the guessing branch.
// Cancelled comes from ProgressSteps and ends the read.
enum class Decoded { Valid, Invalid, Cancelled };

// Slices end where a character starts: no sequence is cut in two.
qsizetype utf8SliceEnd(QByteArrayView bytes, qsizetype from)
{
    // Moves back over at most three continuation bytes (10xxxxxx), the longest tail of a sequence.
    // The end > from + 1 test keeps every slice at least one byte long, so the caller's loop
    // always advances. At the end of the input no step back is needed.
    qsizetype end = std::min(bytes.size(), from + kSlice);
    for (int back = 0; back < 3 && end < bytes.size() && end > from + 1
                       && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80;
         ++back)
        --end;
    return end;
}

Decoded decodeUtf8Strict(QByteArrayView bytes, QString *text, ProgressSteps &steps)
{
    // Stateless: a sequence cut off at the end is an error, not something to wait for.
    // ConvertInitialBom: a second BOM after the one we stripped stays in the text, and so
    // does one at the start of a slice.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // requiredSpace is an upper bound on the UTF-16 units. appendToBuffer fills the buffer in
    // place, and the unused tail is cut off after the loop.
    QString out(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    QChar *end = out.data();
    for (qsizetype from = 0; from < bytes.size();) {
        // Progress is counted in bytes, matching the total given to ProgressSteps.
        if (!steps.at(from))
            return Decoded::Cancelled;
        const qsizetype to = utf8SliceEnd(bytes, from);
        // With a Stateless decoder, a sequence cut at a slice end would be an error; utf8SliceEnd
        // makes sure valid input never ends a slice mid-sequence.
        end = decoder.appendToBuffer(end, bytes.sliced(from, to - from));
        // One bad sequence anywhere rejects the whole file, and the partial text is dropped.
        if (decoder.hasError())
            return Decoded::Invalid;
        from = to;
    }
    out.truncate(end - out.constData());
    out.squeeze(); // room was made for one character per byte
    *text = std::move(out);
    return Decoded::Valid;
}

// Slices of whole bytes: a single-byte code page, or UTF-8 with the bad bytes kept (cut where a
// character starts, as for the strict decoder).
Decoded decodeInSlices(QByteArrayView bytes, TextEncoding encoding, QString *text, ProgressSteps &steps)
{
    // A single-byte page can be cut anywhere. UTF-8 slices end at a lead byte, so
    // decodeUtf8Keeping always sees whole sequences.
    const bool singleByte = TextEncodings::isSingleByte(encoding);
    QString out;
    // One unit per byte suits a single-byte page; for UTF-8 this is only a first reserve.
    out.reserve(bytes.size());
    for (qsizetype from = 0; from < bytes.size();) {
        if (!steps.at(from))
            return Decoded::Cancelled;
        const qsizetype to = singleByte ? std::min(bytes.size(), from + kSlice) : utf8SliceEnd(bytes, from);
        const QByteArrayView slice = bytes.sliced(from, to - from);
        out += singleByte ? TextEncodings::decodeSingleByte(encoding, slice)
                          : TextEncodings::decodeUtf8Keeping(slice);
        from = to;
    }
    *text = std::move(out);
    return Decoded::Valid;
}

// A byte-order mark and a whole number of 16-bit units.
std::optional<DocumentFormat::Encoding> utf16Encoding(const QByteArray &bytes)
{
    // With an odd length the mark does not count. For example, FF FE 41 (three bytes) gives
    // nullopt and is read as UTF-8 or guessed.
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
Decoded decodeUtf16(const QByteArray &bytes, DocumentFormat::Encoding encoding, QString *text,
                    ProgressSteps &steps)
{
    const bool le = encoding == DocumentFormat::Encoding::Utf16Le;
    // The first unit is the mark and is not copied. For example, FF FE 41 00 42 00 gives 2 units,
    // "AB".
    const qsizetype units = bytes.size() / 2 - 1;
    QString out(units, Qt::Uninitialized);
    QChar *to = out.data();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData()) + 2;
    for (qsizetype i = 0; i < units; ++i, in += 2) {
        if (!steps.at(2 * i))
            return Decoded::Cancelled;
        // Units are not checked against each other, so an unpaired surrogate is copied as it is.
        to[i] = QChar(le ? char16_t(in[0] | in[1] << 8) : char16_t(in[0] << 8 | in[1]));
    }
    *text = std::move(out);
    return Decoded::Valid;
}

std::optional<QByteArray> encodeUtf16(QStringView text, DocumentFormat::Encoding encoding,
                                      ProgressSteps &steps)
{
    const bool le = encoding == DocumentFormat::Encoding::Utf16Le;
    // One more unit than the text holds, for the mark, at two bytes each.
    QByteArray bytes((text.size() + 1) * 2, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    const auto put = [&out, le](char16_t u) {
        *out++ = le ? u & 0xFF : u >> 8;
        *out++ = le ? u >> 8 : u & 0xFF;
    };
    // 0xFEFF comes out as FF FE for little-endian and FE FF for big-endian, the two marks
    // utf16Encoding accepts on the next read.
    put(0xFEFF);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!steps.at(i))
            return std::nullopt;
        put(text[i].unicode());
    }
    return bytes;
}

// Slices never end between the two halves of a surrogate pair.
qsizetype textSliceEnd(QStringView text, qsizetype from)
{
    qsizetype end = std::min(text.size(), from + kSlice);
    // When the slice would end after a high surrogate that has its low half next, the end moves
    // back one unit so the pair is encoded together. The end > from + 1 test keeps the slice from
    // becoming empty.
    if (end < text.size() && end > from + 1 && text[end - 1].isHighSurrogate() && text[end].isLowSurrogate())
        --end;
    return end;
}

std::optional<QByteArray> encodeUtf8(QStringView text, QByteArray prefix, ProgressSteps &steps)
{
    QByteArray bytes = std::move(prefix);
    // Room for the text plus a quarter; the array still grows when a slice needs more.
    bytes.reserve(bytes.size() + text.size() + text.size() / 4);
    for (qsizetype from = 0; from < text.size();) {
        if (!steps.at(from))
            return std::nullopt;
        const qsizetype to = textSliceEnd(text, from);
        bytes += TextEncodings::encodeUtf8Keeping(text.sliced(from, to - from));
        from = to;
    }
    return bytes;
}

std::optional<QByteArray> encodeSingleByte(QStringView text, TextEncoding encoding, bool *lossy,
                                           ProgressSteps &steps)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype from = 0; from < text.size();) {
        if (!steps.at(from))
            return std::nullopt;
        const qsizetype to = textSliceEnd(text, from);
        // On the first slice the page cannot encode, lossy is set and the partial bytes are
        // returned. encodeDocumentText then replaces them with UTF-8.
        if (!TextEncodings::encodeSingleByte(encoding, text.sliced(from, to - from), &bytes)) {
            *lossy = true;
            return bytes;
        }
        from = to;
    }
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
        // Counts bytes below space other than tab, LF, CR, FF and ESC, plus DEL.
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1B) || b == 0x7F)
            ++controls;
    }
    // For a sample of 1000 bytes, 50 controls give 50 × 20 = 1000 ≥ 1000, so the bytes count as
    // binary; 49 controls do not. An empty file, or one with no controls, is never binary.
    return controls > 0 && controls * 20 >= sample;
}

} // namespace

ReadResult ReadResult::failed(const FileProblem &problem)
{
    ReadResult result;
    result.problem = problem;
    result.error = problem.reason();
    return result;
}

WriteResult WriteResult::failed(const FileProblem &problem)
{
    WriteResult result;
    result.problem = problem;
    result.error = problem.reason();
    return result;
}

namespace {

// The 1-based line of a byte offset.
qsizetype lineOfByte(const QByteArray &bytes, qsizetype offset)
{
    return std::count(bytes.cbegin(), bytes.cbegin() + std::max<qsizetype>(offset, 0), '\n') + 1;
}

// forced is nullopt for detection; with an encoding set, the RTF check is skipped and the guess is
// replaced by that encoding.
ReadResult decodeAs(const QByteArray &bytes, std::optional<TextEncoding> forced, const FileProgress &progress)
{
    ReadResult result;
    result.ok = true;
    // RTF bytes go back untouched, with no decoding and no progress steps.
    if (!forced && looksLikeRtf(bytes)) {
        result.isRtf = true;
        result.rtf = bytes;
        return result;
    }
    // Decoding is about half of the work, finding the line ends the rest.
    ProgressSteps steps(progressPart(progress, 0, 0.5), bytes.size());
    QString decoded;
    // Starts as Invalid so that a forced single-byte encoding, for which neither of the first two
    // branches runs, reaches the fallback branch.
    Decoded outcome = Decoded::Invalid;
    const bool hasBom = bytes.startsWith(kUtf8Bom);
    const QByteArrayView afterBom = QByteArrayView(bytes).sliced(hasBom ? kUtf8Bom.size() : 0);
    const std::optional<TextEncoding> utf16 = utf16Encoding(bytes);
    // True for any forced encoding that is not single-byte. That includes UTF-16 without its mark,
    // which is then read as UTF-8.
    const bool wantsUtf8 = forced && !TextEncodings::isSingleByte(*forced);
    // The mark decides unless a different encoding is forced.
    if (utf16 && (!forced || forced == utf16)) {
        outcome = decodeUtf16(bytes, *utf16, &decoded, steps);
        result.format.encoding = *utf16;
    } else if ((!forced || wantsUtf8)
               && (outcome = decodeUtf8Strict(afterBom, &decoded, steps)) == Decoded::Valid) {
        result.format.encoding = hasBom ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
    } else if (outcome == Decoded::Invalid) {
        EncodingGuess guess;
        if (forced) {
            // A forced UTF-8 still records whether the bytes began with a BOM, so a save writes
            // the mark back only if it was there.
            guess.encoding = wantsUtf8 ? (hasBom ? TextEncoding::Utf8Bom : TextEncoding::Utf8) : *forced;
            guess.keepsBadBytes = wantsUtf8;
        } else {
            guess = guessEncoding(bytes, hasBom);
        }
        result.format.encoding = guess.encoding;
        result.encodingNote = guess.note;
        // UTF-8 with bad bytes: the census counts them and notes the first one's line, then the
        // bytes after the BOM are decoded with the bad ones kept.
        if (guess.keepsBadBytes) {
            const TextEncodings::Utf8Census census = TextEncodings::censusUtf8(afterBom, afterBom.size());
            result.keptBadBytes = census.invalid;
            result.firstBadByteLine = lineOfByte(bytes, census.firstInvalid);
            outcome = decodeInSlices(afterBom, guess.encoding, &decoded, steps);
        } else {
            // A single-byte page decodes every byte, a leading BOM included. Only here are the
            // bytes tested for looking binary.
            outcome = decodeInSlices(bytes, guess.encoding, &decoded, steps);
            result.binary = looksBinary(bytes);
        }
    }
    // finish can report a cancel as well.
    if (outcome == Decoded::Cancelled || !steps.finish())
        return ReadResult::cancelled();

    // Converts the breaks to CR LF and records each break's form in format.lineEnds, using the
    // second half of the progress.
    std::optional<QString> text = LineEnds::read(decoded, &result.format.lineEnds,
                                                 progressPart(progress, 0.5, 1));
    if (!text)
        return ReadResult::cancelled();
    result.text = std::move(*text);
    // crlf is still false at this point, so newBreakForm falls back to LF unless the recorded
    // breaks name another main form.
    result.format.crlf = result.format.newBreakForm() == LineEnds::Form::CrLf;
    return result;
}

} // namespace

ReadResult decodeDocumentBytes(const QByteArray &bytes, const FileProgress &progress)
{
    return decodeAs(bytes, std::nullopt, progress);
}

ReadResult decodeDocumentBytesAs(const QByteArray &bytes, TextEncoding encoding, const FileProgress &progress)
{
    return decodeAs(bytes, encoding, progress);
}

// The file read gets the first 35 % of the progress and decoding the rest. A read problem returns
// before any decoding.
ReadResult readDocumentFile(const QString &path, const FileProgress &progress)
{
    // Reading the bytes is about a third of the work.
    FileBytes read = readRegularFile(path, kMaxDocumentBytes, progressPart(progress, 0, 0.35));
    if (!read.problem.ok())
        return ReadResult::failed(read.problem);
    ReadResult result = decodeDocumentBytes(read.bytes, progressPart(progress, 0.35, 1));
    result.stamp = read.stamp;
    result.changedWhileRead = read.changedWhileRead;
    return result;
}

// Same split as readDocumentFile; only the decoding is forced.
ReadResult readDocumentFileAs(const QString &path, TextEncoding encoding, const FileProgress &progress)
{
    FileBytes read = readRegularFile(path, kMaxDocumentBytes, progressPart(progress, 0, 0.35));
    if (!read.problem.ok())
        return ReadResult::failed(read.problem);
    ReadResult result = decodeDocumentBytesAs(read.bytes, encoding, progressPart(progress, 0.35, 1));
    result.stamp = read.stamp;
    result.changedWhileRead = read.changedWhileRead;
    return result;
}

std::optional<QByteArray> encodeDocumentText(const QString &text, const DocumentFormat &format,
                                             DocumentFormat *written, const FileProgress &progress)
{
    // Starts as the requested format. The line ends are replaced by what write records, and the
    // encoding changes only on the UTF-8 fallback.
    DocumentFormat actual = format;
    const std::optional<QString> body =
        format.lineEnds.write(text, format.newBreakForm(), &actual.lineEnds, progressPart(progress, 0, 0.6));
    if (!body)
        return std::nullopt;
    // The rest of the progress is counted in units of the text with its breaks restored.
    ProgressSteps steps(progressPart(progress, 0.6, 1), body->size());
    std::optional<QByteArray> bytes;
    switch (format.encoding) {
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        bytes = encodeUtf16(*body, format.encoding, steps);
        break;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        // Both UTF-8 forms are encoded after the switch, together with the fallback.
        break;
    default: {
        bool lossy = false;
        bytes = encodeSingleByte(*body, format.encoding, &lossy, steps);
        if (bytes && lossy) {
            // Never a '?' for a character: the caller asks before it comes to this. With a BOM
            // a browser reads the page as UTF-8 whatever its meta tag still names.
            actual.encoding = TextEncoding::Utf8Bom;
            // The UTF-8 pass restarts the counter over the same part of the progress. Its bytes
            // replace the partial single-byte ones.
            steps = ProgressSteps(progressPart(progress, 0.6, 1), body->size());
        }
        break;
    }
    }
    if (actual.encoding == DocumentFormat::Encoding::Utf8)
        bytes = encodeUtf8(*body, {}, steps);
    else if (actual.encoding == DocumentFormat::Encoding::Utf8Bom)
        bytes = encodeUtf8(*body, kUtf8Bom, steps);
    // A cancel at any stage gives no bytes and leaves written untouched.
    if (!bytes || !steps.finish())
        return std::nullopt;
    // written is optional and is filled only on success.
    if (written)
        *written = actual;
    return bytes;
}

WriteResult writeDocumentFile(const QString &path, const QString &crlfText, const DocumentFormat &format,
                              const FileProgress &progress)
{
    DocumentFormat written;
    // Preparing the bytes is about half of the work, writing them the rest.
    const std::optional<QByteArray> bytes =
        encodeDocumentText(crlfText, format, &written, progressPart(progress, 0, 0.5));
    if (!bytes)
        return WriteResult::cancelled();
    WriteResult result = writeDocumentBytes(path, *bytes, progressPart(progress, 0.5, 1));
    result.written = written;
    // Only the lossy fallback changes the encoding, so this is true just in that case.
    result.fellBackToUtf8 = written.encoding != format.encoding;
    return result;
}

WriteResult writeDocumentBytes(const QString &path, const QByteArray &bytes, const FileProgress &progress)
{
    WriteResult result;
    WriteInfo info;
    // Every write, RTF included, goes through writeOwnFile with the program's safety-copy folder.
    result.problem = writeOwnFile(path, bytes, progress, ProgramFolder::safetyCopyFolder(), &info);
    result.stamp = info.stamp;
    result.inPlace = info.inPlace;
    result.ok = result.problem.ok();
    result.error = result.problem.reason();
    return result;
}

bool isRtfPath(const QString &path)
{
    // Compares the last three characters, so "page.rtf", "page.RtF" and a bare "rtf" all match,
    // and any shorter path does not.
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
    // A tie (remainder 128) rounds to even. 128 bytes gives 12 hundredths with remainder 128,
    // which stays 12 (0.12). 384 bytes gives 37 with remainder 128, which rounds up to 38.
    if (remainder > 128 || (remainder == 128 && hundredths % 2 != 0))
        ++hundredths;

    QString text = QLatin1Char(' ') + QString::number(hundredths / 100);
    const qint64 fraction = hundredths % 100;
    // 50 hundredths prints "5" and 5 prints "05"; a zero fraction prints no decimal point.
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
    // An empty path, a missing file or a folder all give " 0 kB".
    if (path.isEmpty() || !info.isFile())
        return fileSizeText(0, locale);
    return fileSizeText(info.size(), locale);
}
