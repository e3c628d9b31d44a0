/*
 * Implements the TABLE dialog. The attribute rows are built with TagDialog's add helpers, and the
 * row and column counts sit in a group box of their own. fields() is the only place the widgets
 * are read. It packs them into a TableFields record that goes to tableCountProblem when Insert is
 * pressed and to writeTable when the markup is built, so both steps see the same values.
 */
#include "tags/frmhtable.h"

#include "tags/taglists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

frmHtable::frmHtable(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHtable", QStringLiteral("  Table - Vložení tabulky"), std::move(document), parent)
{
    // One list is built once and shared by the cellpadding, cellspacing and border combos.
    const QStringList upTo15 = TagLists::numbers(0, 15);
    m_txtCaption = addText("txtCaption", "Caption:", "Nadpis tabulky");
    m_cboAlign = addCombo("cboAlign", "Align:", "Zarovnání tabulky", TagLists::of({"", "center", "left", "right"}));
    m_txtBgcolor = addText("txtBgcolor", "Bgcolor:", "Barva pozadí tabulky");
    addColorButton(m_txtBgcolor, "cmdBG");
    m_cboCpadding = addCombo("cboCpadding", "Cellpadding:", "Odsazení obsahu od okraje buňky", upTo15);
    m_cboCspacing = addCombo("cboCspacing", "Cellspacing:", "Mezera mezi buňkami", upTo15);
    m_cboFrame = addCombo("cboFrame", "Frame:", "Které vnější okraje se zobrazí",
                          TagLists::of({"", "above", "below", "border", "box", "hsides", "lhs", "rhs", "void", "vsides"}));
    m_cboRules = addCombo("cboRules", "Rules:", "Které vnitřní čáry se zobrazí",
                          TagLists::of({"", "all", "cols", "groups", "none", "rows"}));
    m_txtHeight = addText("txtHeight", "Height:", "Výška tabulky");
    m_txtWidth = addText("txtWidth", "Width:", "Šířka tabulky");
    m_cboBorder = addCombo("cboBorder", "Border:", "Šířka okraje tabulky", upTo15);

    // The counts and the two header options are grouped in one box, which is added as a single
    // wide row under the attribute rows.
    auto *counts = new QGroupBox(QStringLiteral("Tabulka"), this);
    counts->setObjectName(QStringLiteral("fraTable"));
    auto *form = new QFormLayout(counts);
    m_txtTr = new QLineEdit(counts);
    m_txtTr->setObjectName(QStringLiteral("txtTr"));
    m_txtTd = new QLineEdit(counts);
    m_txtTd->setObjectName(QStringLiteral("txtTd"));
    auto *rows = labelFor(m_txtTr, "Řádků:", "Počet řádků tabulky");
    auto *columns = labelFor(m_txtTd, "Sloupců:", "Počet sloupců tabulky");
    // The labels returned by labelFor are moved into the group box so they sit beside their fields
    // inside it.
    rows->setParent(counts);
    columns->setParent(counts);
    form->addRow(rows, m_txtTr);
    form->addRow(columns, m_txtTd);
    m_chbRows = new QCheckBox(QStringLiteral("&Hlavičkové buňky v prvním řádku?"), counts);
    m_chbRows->setObjectName(QStringLiteral("chbRows"));
    // The tooltip shows the header-cell element that these options are about.
    m_chbRows->setToolTip(QStringLiteral("<TH></TH>"));
    m_chbCols = new QCheckBox(QStringLiteral("Hlavičkové buňky v prvním sloup&ci?"), counts);
    m_chbCols->setObjectName(QStringLiteral("chbCols"));
    m_chbCols->setToolTip(QStringLiteral("<TH></TH>"));
    form->addRow(m_chbRows);
    form->addRow(m_chbCols);
    addWideRow(counts);
}

// An empty string from tableCountProblem means the counts pass. Any other string is shown as a
// warning with a single OK button, and returning false leaves every field as the user typed it.
bool frmHtable::acceptInsert()
{
    const QString problem = tableCountProblem(fields());
    if (problem.isEmpty())
        return true;
    services().message(problem, Services::Buttons::Ok, Services::Icon::Warning);
    return false;
}

// Every value is copied as raw text, rows and columns included. Checking them is left to
// tableCountProblem, and writing them is left to writeTable.
TableFields frmHtable::fields() const
{
    TableFields f;
    f.caption = m_txtCaption->text();
    f.align = m_cboAlign->currentText();
    f.bgcolor = m_txtBgcolor->text();
    f.cellpadding = m_cboCpadding->currentText();
    f.cellspacing = m_cboCspacing->currentText();
    f.frame = m_cboFrame->currentText();
    f.rules = m_cboRules->currentText();
    f.height = m_txtHeight->text();
    f.width = m_txtWidth->text();
    f.border = m_cboBorder->currentText();
    f.rows = m_txtTr->text();
    f.columns = m_txtTd->text();
    f.headerRow = m_chbRows->isChecked();
    f.headerColumn = m_chbCols->isChecked();
    return f;
}

// fields() is read again on each call, so the markup reflects the widgets at the moment of
// insertion. The selection is passed through unchanged.
TagWrite frmHtable::build(const QString &selection) const
{
    return writeTable(fields(), selection);
}
