/*
 * Turns a document's origin record into one line of semicolon-separated name=value fields and
 * back, and decides which questions a save must ask first. ofRead fills the record from a read
 * result. toText always writes the encoding, flags, stamp and breaks, adding dismissed only when
 * set. parse accepts fields in any order and skips unknown names, but rejects the whole text if a
 * field has no '=', an encoding or line-end table fails to parse, or no encoding is given.
 * questionsBeforeSave compares the origin with a SavePlan, and saveQuestionText words each
 * question for a file name.
 */
#include "editor/documentorigin.h"

#include "rtf/rtfunshown.h"

#include <QStringList>

DocumentOrigin DocumentOrigin::ofRead(const ReadResult &read)
{
    DocumentOrigin origin;
    // Only a plain-text read's format is taken; an RTF read leaves the default DocumentFormat in
    // place.
    if (!read.isRtf)
        origin.format = read.format;
    origin.rtf = read.isRtf;
    // Unshown content is looked for only in RTF reads, so a plain read never sets unshownRtf.
    origin.unshownRtf = read.isRtf && rtfHasUnshownContent(read.rtf);
    origin.binary = read.binary;
    origin.stamp = read.stamp;
    return origin;
}

namespace {

// Fields of the text form; names a reader does not know are skipped.
const QLatin1String kEncoding("encoding");
const QLatin1String kBreaks("breaks");
const QLatin1String kMainCrLf("crlf");
const QLatin1String kRtf("rtf");
const QLatin1String kUnshown("unshown");
const QLatin1String kBinary("binary");
const QLatin1String kStamp("stamp");
const QLatin1String kDismissed("dismissed");

std::optional<TextEncoding> encodingNamed(const QString &name)
{
    // Steps through the enumerators from Utf8 to Windows1251 by integer value; a name matching
    // none gives nullopt, which makes parse reject the text.
    for (int e = int(TextEncoding::Utf8); e <= int(TextEncoding::Windows1251); ++e) {
        if (TextEncodings::name(TextEncoding(e)) == name)
            return TextEncoding(e);
    }
    return std::nullopt;
}

} // namespace

QString DocumentOrigin::toText() const
{
    QStringList fields;
    const auto put = [&fields](QLatin1String name, const QString &value) {
        fields << name + QLatin1Char('=') + value;
    };
    put(kEncoding, TextEncodings::name(format.encoding));
    put(kMainCrLf, format.crlf ? QStringLiteral("1") : QStringLiteral("0"));
    put(kRtf, rtf ? QStringLiteral("1") : QStringLiteral("0"));
    put(kUnshown, unshownRtf ? QStringLiteral("1") : QStringLiteral("0"));
    put(kBinary, binary ? QStringLiteral("1") : QStringLiteral("0"));
    put(kStamp, stamp.toText());
    // A kept-over stamp for a file that did not exist is written as "-", which parse passes to
    // FileStamp::parse like any other stamp.
    if (dismissed)
        put(kDismissed, dismissed->exists ? dismissed->toText() : QStringLiteral("-"));
    put(kBreaks, format.lineEnds.toText()); // last: the longest
    return fields.join(QLatin1Char(';'));
}

std::optional<DocumentOrigin> DocumentOrigin::parse(const QString &text)
{
    DocumentOrigin origin;
    bool hasEncoding = false;
    // SkipEmptyParts ignores doubled or trailing ';'; an empty text yields no fields and then
    // fails for lacking an encoding.
    for (const QString &field : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the first '=' splits the field, so "stamp=a=b" gives the name "stamp" and the value
        // "a=b".
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        if (eq < 0)
            return std::nullopt;
        const QString name = field.left(eq);
        const QString value = field.mid(eq + 1);
        if (name == kEncoding) {
            const std::optional<TextEncoding> encoding = encodingNamed(value);
            if (!encoding)
                return std::nullopt;
            origin.format.encoding = *encoding;
            hasEncoding = true;
        } else if (name == kBreaks) {
            std::optional<LineEnds> ends = LineEnds::parse(value);
            if (!ends)
                return std::nullopt;
            origin.format.lineEnds = std::move(*ends);
        } else if (name == kMainCrLf) {
            // Any value other than "1", such as "true", reads as false.
            origin.format.crlf = value == QLatin1String("1");
        } else if (name == kRtf) {
            origin.rtf = value == QLatin1String("1");
        } else if (name == kUnshown) {
            origin.unshownRtf = value == QLatin1String("1");
        } else if (name == kBinary) {
            origin.binary = value == QLatin1String("1");
        } else if (name == kStamp) {
            origin.stamp = FileStamp::parse(value);
        } else if (name == kDismissed) {
            origin.dismissed = FileStamp::parse(value);
        }
    }
    // Without an encoding field the text is not treated as an origin, even if other fields parsed.
    if (!hasEncoding)
        return std::nullopt;
    return origin;
}

QList<SaveQuestion> questionsBeforeSave(const DocumentOrigin &origin, const SavePlan &plan)
{
    QList<SaveQuestion> questions;
    // Only a file the document knows: a new one, or another file chosen by "Uložit jako", has
    // its own overwrite question.
    if (plan.sameFile && origin.stamp.exists && plan.onDisk.exists && plan.onDisk != origin.stamp)
        questions << SaveQuestion::ChangedOnDisk;
    // An RTF document written under a name that does not save as RTF loses its formatting.
    if (origin.rtf && !plan.toRtf)
        questions << SaveQuestion::RtfToPlain;
    // A document counts as coming from a file if its stamp exists or it has a line-end table. A
    // new, empty-tabled document first saved as RTF is therefore not asked PlainToRtf.
    const bool fromFile = origin.stamp.exists || !origin.format.lineEnds.isEmpty();
    if (!origin.rtf && plan.toRtf && fromFile)
        questions << SaveQuestion::PlainToRtf;
    // A binary origin asks on every save, whatever the plan.
    if (origin.binary)
        questions << SaveQuestion::NotText;
    if (origin.unshownRtf && plan.toRtf)
        questions << SaveQuestion::UnshownLost;
    return questions;
}

QString saveQuestionText(SaveQuestion question, const QString &fileName)
{
    QString text;
    switch (question) {
    case SaveQuestion::ChangedOnDisk:
        text = QStringLiteral("Soubor „%1“ byl mezitím změněn jiným programem.\n\n"
                              "Opravdu jej přepsat textem z okna?");
        break;
    case SaveQuestion::RtfToPlain:
        text = QStringLiteral("Dokument byl otevřen jako formátovaný text (RTF). Soubor „%1“ "
                              "se uloží jako prostý text a formátování se ztratí.\n\nPokračovat?");
        break;
    case SaveQuestion::PlainToRtf:
        text = QStringLiteral("Dokument byl otevřen jako prostý text. Soubor „%1“ se uloží "
                              "ve formátu RTF.\n\nPokračovat?");
        break;
    case SaveQuestion::NotText:
        text = QStringLiteral("Soubor „%1“ byl otevřen jako binární (netextový) soubor. "
                              "Uložení jej může poškodit.\n\nPřesto uložit?");
        break;
    case SaveQuestion::UnshownLost:
        text = QStringLiteral("Dokument obsahuje části, které editor nezobrazuje (záhlaví, "
                              "zápatí, poznámky pod čarou, tabulky, pole nebo objekty). "
                              "Uložením do souboru „%1“ se ztratí.\n\nPřesto uložit?");
        break;
    }
    // Each wording holds one %1, which is replaced by the file name.
    return text.arg(fileName);
}
