#include "editor/encodingdetector.h"

#include "editor/charsetdeclaration.h"

#include <uchardet.h>

#include <QStringList>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace {

// Whether most characters beyond ASCII are UTF-8 is told from the first few megabytes.
constexpr qsizetype kCensusSample = qsizetype(4) << 20;
constexpr qsizetype kFewestForDetector = 8;

QString guessed(TextEncoding encoding)
{
    return QStringLiteral("Kódování odhadnuto: %1.").arg(TextEncodings::name(encoding));
}

} // namespace

std::optional<TextEncoding> detectStatistically(QByteArrayView bytes)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
        uchardet_new(), uchardet_delete);
    if (!detector)
        return std::nullopt;
    const QByteArrayView sample = bytes.first(std::min(bytes.size(), kDetectorSample));
    // A handful of letters beyond ASCII is too little to tell one code page from another.
    qsizetype high = 0;
    for (const char c : sample) {
        if (static_cast<unsigned char>(c) >= 0x80 && ++high >= kFewestForDetector)
            break;
    }
    if (high < kFewestForDetector)
        return std::nullopt;
    if (uchardet_handle_data(detector.get(), sample.data(), size_t(sample.size())) != 0)
        return std::nullopt;
    uchardet_data_end(detector.get());
    const std::optional<TextEncoding> found =
        TextEncodings::fromLabel(QString::fromLatin1(uchardet_get_charset(detector.get())));
    if (!found || !TextEncodings::isSingleByte(*found))
        return std::nullopt;
    // The ISO code pages put control codes on 0x80-0x9F, where text has none; the Windows code
    // pages put letters there (š, ž, ť in Windows-1250). Short Czech text can fool the detector.
    if (*found == TextEncoding::Iso8859_2 || *found == TextEncoding::Iso8859_1) {
        const bool c1 = std::any_of(sample.begin(), sample.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b >= 0x80 && b <= 0x9F;
        });
        if (c1)
            return *found == TextEncoding::Iso8859_2 ? TextEncoding::Windows1250 : TextEncoding::Windows1252;
    }
    return found;
}

EncodingGuess guessEncoding(QByteArrayView bytes, bool utf8Bom)
{
    EncodingGuess guess;
    const TextEncodings::Utf8Census census = TextEncodings::censusUtf8(bytes, kCensusSample);
    if (utf8Bom || census.multiByte > census.invalid) {
        guess.encoding = utf8Bom ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
        guess.keepsBadBytes = true;
        guess.badBytes = census.invalid;
        return guess;
    }

    QStringList notes;
    // Every encoding offered keeps ASCII where it is, so Latin-1 reads the markup right.
    const QString head = QString::fromLatin1(bytes.first(std::min(bytes.size(), kDeclarationScan)));
    QList<TextEncoding> declared;
    QStringList unknown;
    for (const CharsetDeclaration &d : findCharsetDeclarations(head)) {
        const std::optional<TextEncoding> e = TextEncodings::fromLabel(d.label);
        // A page declaring UTF-8 that is not UTF-8 says nothing true about its bytes.
        if (e && TextEncodings::isSingleByte(*e)) {
            if (!declared.contains(*e))
                declared << *e;
        } else {
            unknown << d.label;
        }
    }
    if (declared.size() == 1) {
        guess.encoding = declared.first();
        return guess;
    }
    for (const QString &label : std::as_const(unknown))
        notes << QStringLiteral("Deklarace kódování „%1“ neodpovídá obsahu souboru nebo není známa.").arg(label);

    const std::optional<TextEncoding> detected = detectStatistically(bytes);
    if (declared.size() > 1) {
        guess.encoding = detected && declared.contains(*detected) ? *detected : declared.first();
        QStringList names;
        for (TextEncoding e : std::as_const(declared))
            names << TextEncodings::name(e);
        notes << QStringLiteral("Dokument uvádí různá kódování (%1); použito %2.")
                     .arg(names.join(QStringLiteral(", ")), TextEncodings::name(guess.encoding));
    } else if (detected) {
        guess.encoding = *detected;
        notes << guessed(guess.encoding);
    } else {
        guess.encoding = TextEncoding::Windows1250;
        notes << QStringLiteral("Kódování nerozpoznáno, použito Windows-1250.");
    }
    guess.note = notes.join(u' ');
    return guess;
}
