/*
 * Runs the save-in-encoding command: asks for an encoding and line-end form, refuses text that the
 * encoding cannot hold, puts the chosen form on the window and calls the given save. If that save
 * fails, the old form is put back.
 */
#include "editor/encodingcommands.h"

#include "editor/encodingchoice.h"
#include "editor/frmdoc.h"
#include "editor/frmsaveencoding.h"
#include "editor/richtextbox.h"
#include "platform/services.h"

namespace EncodingCommands {

void saveIn(frmDoc &doc, QWidget *parent, const std::function<bool()> &save)
{
    // Kept so that a failed or cancelled save can restore it.
    const DocumentFormat old = doc.format();
    const std::optional<frmSaveEncoding::Fields> chosen =
        frmSaveEncoding::ask({old.encoding, old.newBreakForm()}, parent);
    if (!chosen)
        return;
    const QString text = doc.rtbText()->Text();
    // The check comes before the format changes, so refused text leaves the window's form
    // untouched.
    if (const std::optional<QString> bad = EncodingChoice::unencodableText(text, chosen->encoding)) {
        services().message(*bad + QStringLiteral("\n\nSoubor nebyl uložen."), Services::Buttons::Ok,
                           Services::Icon::Warning);
        return;
    }
    // Set before save() so that a save reading the window's format writes the chosen form.
    doc.setFormat(EncodingChoice::withAllBreaks(text, chosen->encoding, chosen->lineEnd));
    if (!save())
        doc.setFormat(old);
}

} // namespace EncodingCommands
