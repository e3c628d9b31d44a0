/*
 * Checks a plain-text save against its encoding before it happens, and RTF paths pass at once. If
 * a single-byte encoding cannot hold a character, it offers UTF-8 instead. Next, a charset
 * declaration naming another encoding than the one to be written can be rewritten, kept, or the
 * save stopped. The possibly changed format reaches the window only when the save goes on.
 */
#include "editor/encodingquestions.h"

#include "editor/encodingchoice.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/services.h"

#include <QFileInfo>

namespace EncodingQuestions {

bool beforeSave(frmDoc &doc, const QString &path)
{
    if (savesAsRtf(path))
        return true;
    const QString text = doc.rtbText()->Text();
    DocumentFormat format = doc.format();
    const QString name = QFileInfo(path).fileName();
    // Only single-byte encodings are checked, since UTF-8 holds every character.
    if (TextEncodings::isSingleByte(format.encoding)) {
        if (const std::optional<QString> bad = EncodingChoice::unencodableText(text, format.encoding)) {
            const QString question =
                *bad + QStringLiteral("\n\nUložit soubor „%1“ v kódování UTF-8?\n\n"
                                      "Ano: uložit v UTF-8.\nNe: neukládat a vrátit se k textu "
                                      "(znak lze odstranit nebo nahradit).")
                           .arg(name);
            if (services().message(question, Services::Buttons::YesNoDefaultNo, Services::Icon::Warning)
                != Services::Answer::Yes)
                return false;
            // Only the local copy changes, so stopping at the declaration question leaves the
            // window's encoding as it was.
            format.encoding = TextEncoding::Utf8;
        }
    }
    // Uses the encoding after a possible switch to UTF-8, so a declaration of the old single-byte
    // encoding is caught.
    if (const std::optional<EncodingChoice::Mismatch> mismatch =
            EncodingChoice::declarationMismatch(text, format.encoding)) {
        const QString label = TextEncodings::label(format.encoding);
        const int answer = services().choose(
            QStringLiteral("Dokument v deklaraci uvádí kódování „%1“, ale soubor „%2“ se ukládá "
                           "v kódování %3. Prohlížeč by jej přečetl chybně.\n\n"
                           "Opravit deklaraci na „%4“?")
                .arg(mismatch->declared, name, TextEncodings::name(format.encoding), label),
            {QStringLiteral("Opravit deklaraci"), QStringLiteral("Uložit beze změny"), QStringLiteral("Zrušit")},
            0, 2, Services::Icon::Question);
        // Answers are button indices: 0 rewrites the declarations, 1 saves unchanged, 2 stops the
        // save.
        if (answer == 2)
            return false;
        if (answer == 0) {
            // One replacement over the span of all of them: one undo step.
            QList<CharsetDeclaration> declarations = mismatch->declarations;
            // Example: declarations at 100 (length 20) and 400 (length 25) span 100 to 425. Their
            // starts become 0 and 300 relative to that 325-character slice, which withCharsetLabel
            // rewrites.
            const qsizetype from = declarations.first().start;
            const qsizetype to = declarations.last().start + declarations.last().length;
            for (CharsetDeclaration &d : declarations)
                d.start -= from;
            doc.rtbText()->replaceRange(from, to - from,
                                        withCharsetLabel(QStringView(text).sliced(from, to - from), declarations, label));
        }
    }
    // Set only when changed, avoiding needless formatChanged and originChanged signals.
    if (format != doc.format())
        doc.setFormat(format);
    return true;
}

} // namespace EncodingQuestions
