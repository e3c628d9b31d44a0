/*
 * Turns a document's encoding and line-break choice into status-bar text and a recorded format. It
 * also writes Czech messages for text the chosen encoding cannot hold and finds charset
 * declarations that disagree with that encoding. Both checks return nothing when no problem is
 * found.
 */
#include "editor/encodingchoice.h"

namespace EncodingChoice {

QString lineEndName(LineEnds::Form form)
{
    switch (form) {
    case LineEnds::Form::CrLf: return QStringLiteral("CR LF");
    case LineEnds::Form::Lf: return QStringLiteral("LF");
    case LineEnds::Form::Cr: return QStringLiteral("CR");
    case LineEnds::Form::ParagraphSeparator: return QStringLiteral("PS");
    case LineEnds::Form::Fdd0:
    // Both of these forms show as NEL.
    case LineEnds::Form::Fdd1: return QStringLiteral("NEL");
    }
    // A value outside the listed forms gets an empty name.
    return QString();
}

QString statusText(const DocumentFormat &format)
{
    return TextEncodings::name(format.encoding) + QStringLiteral(" · ") + lineEndName(format.newBreakForm());
}

DocumentFormat withAllBreaks(const QString &crlfText, TextEncoding encoding, LineEnds::Form form)
{
    DocumentFormat format;
    format.encoding = encoding;
    format.crlf = form == LineEnds::Form::CrLf;
    // Recorded as if the file had been read with every break in that form.
    QString spelled = crlfText;
    spelled.replace(QStringLiteral("\r\n"), LineEnds::spelling(form).toString());
    LineEnds::read(spelled, &format.lineEnds);
    return format;
}

std::optional<QString> unencodableText(const QString &crlfText, TextEncoding encoding)
{
    const std::optional<TextEncodings::Unencodable> bad = TextEncodings::firstUnencodable(crlfText, encoding);
    if (!bad)
        return std::nullopt;
    // A character above 0xFFFF enters the kept-byte test as 0.
    const char16_t first = bad->character <= 0xFFFF ? char16_t(bad->character) : 0;
    QString what;
    // A kept byte is shown as its offset from kKeptByteBase in hex. Any other character is shown
    // with its code point in upper-case hex, padded to four digits. Example: 0xE9 gives U+00E9.
    if (TextEncodings::isKeptByte(QChar(first)))
        what = QStringLiteral("Bajt %1 (není znakem UTF-8)")
                   .arg(QString::number(first - TextEncodings::kKeptByteBase, 16).toUpper());
    else
        what = QStringLiteral("Znak „%1“ (U+%2)")
                   .arg(QString::fromUcs4(&bad->character, 1),
                        QString::number(uint(bad->character), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    return QStringLiteral("%1 na řádku %2 nelze uložit v kódování %3.")
        .arg(what)
        .arg(bad->line)
        .arg(TextEncodings::name(encoding));
}

std::optional<Mismatch> declarationMismatch(QStringView crlfText, TextEncoding writing)
{
    const QList<CharsetDeclaration> declarations = findCharsetDeclarations(crlfText);
    const QString wanted = TextEncodings::label(writing);
    for (const CharsetDeclaration &d : declarations) {
        const std::optional<TextEncoding> named = TextEncodings::fromLabel(d.label);
        // The first declaration whose label is unknown or names an encoding other than the one
        // being written is reported, together with all declarations. Labels are compared in
        // canonical form, so different labels for the same encoding pass.
        if (!named || TextEncodings::label(*named) != wanted)
            return Mismatch{declarations, d.label};
    }
    return std::nullopt;
}

} // namespace EncodingChoice
