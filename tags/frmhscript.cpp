/*
 * Builds the SCRIPT dialog: a source address row that offers JavaScript files, language and MIME
 * type combos starting on the ScriptFields defaults, and a defer check. fields() gathers them in
 * that order, and build hands them with the selection to writeScript.
 */
#include "tags/frmhscript.h"

#include "tags/taglists.h"

#include <QCheckBox>
#include <QComboBox>

frmHscript::frmHscript(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHscript", QStringLiteral("  Script - Vložení Scriptu"), std::move(document), parent)
{
    // Used only for its default language and type, so the dialog opens on the struct's own
    // defaults.
    const ScriptFields defaults;
    m_url = addUrl("Src:", "Adresa souboru se skriptem", mainPrefixes(),
                   documentFileRequest(QStringLiteral("SCRIPT src=url"), QStringLiteral("JavaScript (*.js)")));
    m_cboLanguage = addCombo("cboLanguage", "Language:", "Jazyk skriptu", scriptLanguages(), defaults.language);
    m_cboType = addCombo("cboType", "Type:", "Typ obsahu skriptu (MIME)", TagLists::mimeTypes(), defaults.type);
    m_chbDefer = addCheck("chbDefer", "Defer", "Spustit skript až po načtení stránky");
}

ScriptFields frmHscript::fields() const
{
    return {m_url->prefix(), m_url->address(), m_cboLanguage->currentText(), m_cboType->currentText(),
            m_chbDefer->isChecked()};
}

TagWrite frmHscript::build(const QString &selection) const
{
    return writeScript(fields(), selection);
}
