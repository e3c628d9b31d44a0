/*
 * Implements the cascading style sheet editor, a standalone tool dialog built on QDialog rather
 * than TagDialog. Seven property tabs (background, border, font, list, space, text, other) each
 * have an OK button that turns the tab's values into declarations through Css::declarations and
 * inserts them at the caret of the declarations box. The rule area joins selector, class and
 * pseudo-class with those declarations: the rule can be added to the style-sheet box, written as a
 * class into the document, or written as a STYLE attribute. The sheet box loads a file in pieces
 * through TextFeed, with every control that writes the sheet disabled until loading ends, and
 * saves it back.
 */
#include "tags/frmhstyle.h"

#include "settings/colornumber.h"
#include "editor/documentdialogfilter.h"
#include "editor/richtextbox.h"
#include "platform/cp1250.h"
#include "tags/richtexttarget.h"
#include "tags/textfeed.h"
#include "tags/taglists.h"
#include "tags/urlfield.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The CR LF break that fromBox writes, toBox removes and saveSheet makes sure the file ends with.
const QString kCrlf = QStringLiteral("\r\n");

// The boxes show text with plain line breaks; the builder's texts use CR LF.
QString fromBox(const QPlainTextEdit *box)
{
    // Every LF becomes CR LF, e.g. "a\nb" comes out as "a\r\nb".
    QString text = box->toPlainText();
    text.replace(QLatin1Char('\n'), kCrlf);
    return text;
}

QString toBox(QString text)
{
    // CR LF pairs are replaced first, so a lone CR left over is then made a break too; with the
    // opposite order each CR LF would turn into two breaks.
    text.replace(kCrlf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QPlainTextEdit *textBox(QWidget *parent, const char *name, const char *accessible)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(QString::fromUtf8(accessible));
    // The scroll bar is always shown, wrapping is off and Tab moves focus, so CSS lines keep their
    // own layout and the Tab key never puts a tab character into the text.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    return box;
}

// A non-empty text in one empties the other.
void exclusive(QLineEdit *a, QLineEdit *b)
{
    // Only a non-empty text clears the partner; clearing b sends b's textChanged with an empty
    // text, which stops there instead of bouncing back to a.
    QObject::connect(a, &QLineEdit::textChanged, b, [b](const QString &t) {
        if (!t.isEmpty())
            b->clear();
    });
    QObject::connect(b, &QLineEdit::textChanged, a, [a](const QString &t) {
        if (!t.isEmpty())
            a->clear();
    });
}

} // namespace

// A fixed-size tool window; with WA_DeleteOnClose Qt deletes the dialog once it is closed.
frmHstyle::frmHstyle(TagDialog::DocumentProvider document, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_document(std::move(document))
{
    setObjectName(QStringLiteral("frmHstyle"));
    setWindowTitle(QStringLiteral("   Style - Editor Kaskádových Stylů"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(this);
    // The window takes exactly its layout's size and cannot be resized by the user.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(m_tabs);
    // The property tabs appear in the order these calls run, since each one adds its tab through
    // addTab.
    buildBackground();
    buildBorder();
    buildFont();
    buildList();
    buildSpace();
    buildText();
    buildOther();

    // Below the property tabs, a second tab widget holds the rule editor (Styl) and the
    // style-sheet text (Soubor).
    m_ruleTabs = new QTabWidget(this);
    m_ruleTabs->setObjectName(QStringLiteral("SSTab2"));
    auto *ruleTab = new QWidget(m_ruleTabs);
    auto *fileTab = new QWidget(m_ruleTabs);
    m_ruleTabs->addTab(ruleTab, QStringLiteral("Styl"));
    m_ruleTabs->addTab(fileTab, QStringLiteral("Soubor"));
    buildRule(ruleTab);
    buildFile(fileTab);
    outer->addWidget(m_ruleTabs);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("&Zrušit"), this);
    cancel->setObjectName(QStringLiteral("cbCancel"));
    // With autoDefault off, pressing Enter in a field does not trigger this button; every button
    // in the dialog is set the same way.
    cancel->setAutoDefault(false);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- building -------------------------------------------------------------------------

QWidget *frmHstyle::addTab(const char *title, const char *okName, void (frmHstyle::*onOk)())
{
    // Each tab gets a vertical layout with a grid named "grid" on top, found again later by
    // tabGrid, then a stretch and a right-aligned OK button wired to the given member, e.g.
    // okBackground for the Pozadí tab.
    auto *tab = new QWidget(m_tabs);
    auto *layout = new QVBoxLayout(tab);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("grid"));
    layout->addLayout(grid);
    layout->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("&OK"), tab);
    ok->setObjectName(QString::fromLatin1(okName));
    ok->setAutoDefault(false);
    ok->setToolTip(QStringLiteral("Přidat vyplněné vlastnosti do stylu"));
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, onOk);
    // Tabs are appended in call order, which fixes their position in m_tabs.
    m_tabs->addTab(tab, QString::fromUtf8(title));
    return tab;
}

QGridLayout *frmHstyle::tabGrid(QWidget *tab) const
{
    // The tab must come from addTab, the only place here that names a grid "grid"; findChild
    // returns null for any other widget.
    return tab->findChild<QGridLayout *>(QStringLiteral("grid"));
}

QComboBox *frmHstyle::combo(QWidget *tab, const char *name, const QStringList &items)
{
    QComboBox *box = newDialogCombo(tab, items);
    box->setObjectName(QString::fromLatin1(name));
    // Every combo starts with an empty shown text, and a minimum of eight characters keeps short
    // lists from producing narrow boxes.
    box->setEditText(QString());
    box->setMinimumContentsLength(8);
    return box;
}

QLineEdit *frmHstyle::edit(QWidget *tab, const char *name)
{
    auto *e = new QLineEdit(tab);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

void frmHstyle::row(QWidget *tab, const char *label, std::initializer_list<QWidget *> widgets)
{
    QGridLayout *grid = tabGrid(tab);
    // Each call appends one grid row: the label in column 0 and the widgets packed to the left in
    // a horizontal line in column 1.
    const int r = grid->rowCount();
    auto *l = new QLabel(QString::fromUtf8(label), tab);
    // The label text without its colon names the widgets for accessibility, e.g. "Font-size:"
    // gives "Font-size".
    QString name = l->text();
    name.remove(QLatin1Char(':'));
    grid->addWidget(l, r, 0);
    auto *line = new QHBoxLayout;
    line->setSpacing(3);
    int part = 0;
    for (QWidget *w : widgets) {
        // The first widget becomes the label's buddy, so the label's mnemonic moves focus to it.
        if (part == 0)
            l->setBuddy(w);
        // A widget that already has an accessible name keeps it; unnamed later parts are numbered,
        // e.g. the second widget of the "Font-size:" row, the "nebo" label, becomes "Font-size
        // (2)", while a colour button keeps "Vybrat barvu".
        if (w->accessibleName().isEmpty())
            w->setAccessibleName(part == 0 ? name : name + QStringLiteral(" (%1)").arg(part + 1));
        line->addWidget(w);
        ++part;
    }
    line->addStretch(1);
    grid->addLayout(line, r, 1);
}

QPushButton *frmHstyle::colorButton(QWidget *tab, QLineEdit *field, const char *name)
{
    auto *button = new QPushButton(QStringLiteral("..."), tab);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setToolTip(QStringLiteral("Vybrat barvu"));
    button->setAccessibleName(QStringLiteral("Vybrat barvu"));
    // The width fits the three dots plus 16 pixels of margin.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    // The field is the connection's context, so the handler goes away with the field.
    connect(button, &QPushButton::clicked, field, [field] {
        // The colour picker starts at white; if it gives no colour the field keeps its text,
        // otherwise the chosen colour is written in the HTML form ColorNumber produces.
        if (const std::optional<QColor> c = services().chooseColor(QColor(Qt::white)))
            field->setText(ColorNumber::ColorToHtml(ColorNumber::fromColor(*c)));
    });
    return button;
}

void frmHstyle::buildBackground()
{
    QWidget *tab = addTab("Pozadí", "cmdBGok", &frmHstyle::okBackground);
    m_txtBGcolor = edit(tab, "txtBGcolor");
    row(tab, "background-color:", {m_txtBGcolor, colorButton(tab, m_txtBGcolor, "cmdBG")});
    // The UrlField's prefix box, address box and file button share one row under the names given
    // in the list.
    m_bgImage = new UrlField(tab, TagDialog::mainPrefixes(),
                             TagDialog::imageFileRequest(QStringLiteral("CSS background-image:url()")),
                             {"cboBGi", "cboBGUrl", "cmdBgFile"});
    row(tab, "background-image:", {m_bgImage->prefixBox(), m_bgImage->addressBox(), m_bgImage->fileButton()});
    // This overrides whatever accessible name row gave the address box, such as "background-image
    // (2)" when it had none.
    m_bgImage->addressBox()->setAccessibleName(QStringLiteral("background-image"));
    m_cboBGposition = combo(tab, "cboBGposition", TagLists::of({"", "bottom", "center", "left", "right", "top"}));
    row(tab, "background-position:", {m_cboBGposition});
    m_cboBGrepeat = combo(tab, "cboBGrepeat", TagLists::of({"", "no-repeat", "repeat", "repeat-x", "repeat-y"}));
    row(tab, "background-repeat:", {m_cboBGrepeat});
    m_chbBGattachment = new QCheckBox(QStringLiteral("background-attachment: fixed;"), tab);
    m_chbBGattachment->setObjectName(QStringLiteral("chbBGattachment"));
    // The attachment check takes its own unlabelled row in column 1, below the last row added so
    // far.
    tabGrid(tab)->addWidget(m_chbBGattachment, tabGrid(tab)->rowCount(), 1);
    // Background colour and image exclude each other.
    exclusive(m_txtBGcolor, m_bgImage->addressBox()->lineEdit());
}

void frmHstyle::buildBorder()
{
    QWidget *tab = addTab("Ohraničení", "cmdBOok", &frmHstyle::okBorder);
    // The first row pairs an optional border sub-property suffix, such as "-top", with a free-text
    // value.
    m_cboBorder = combo(tab, "cboBorder",
                        TagLists::of({"", "-bottom", "-color", "-left", "-right", "-style", "-top", "-width"}));
    m_txtBorder1 = edit(tab, "txtBorder1");
    row(tab, "Border", {m_cboBorder, m_txtBorder1});
    m_cboBrColor = combo(tab, "cboBrColor", Css::sides());
    m_txtBcolor = edit(tab, "txtBcolor");
    row(tab, "Border -color:", {m_cboBrColor, m_txtBcolor, colorButton(tab, m_txtBcolor, "cmdBoColor")});
    m_cboBrstyle = combo(tab, "cboBrstyle", Css::sides());
    m_cboBstyle = combo(tab, "cboBstyle", TagLists::of({"", "dashed", "dotted", "double", "groove", "inset", "none",
                                                        "outset", "ridge", "solid"}));
    row(tab, "Border -style:", {m_cboBrstyle, m_cboBstyle});
    m_cboBrwidth = combo(tab, "cboBrwidth", Css::sides());
    // The width list starts with an empty item, then the numbers from TagLists::numbers(1, 10) and
    // the keyword widths; the unit is chosen separately from Css::borderUnits().
    QStringList widths{QString()};
    widths << TagLists::numbers(1, 10) << TagLists::of({"medium", "thick", "thin"});
    m_cboBwidth = combo(tab, "cboBwidth", widths);
    m_cboBwidthM = combo(tab, "cboBwidthM", Css::borderUnits());
    row(tab, "Border -width:", {m_cboBrwidth, m_cboBwidth, m_cboBwidthM});
}

void frmHstyle::buildFont()
{
    QWidget *tab = addTab("Font", "cmdFOok", &frmHstyle::okFont);
    m_txtFcolor = edit(tab, "txtFcolor");
    row(tab, "Color:", {m_txtFcolor, colorButton(tab, m_txtFcolor, "cmdFcolor")});
    m_cboFfamily = combo(tab, "cboFfamily", TagLists::of({"", "cursive", "fantasy", "monospace", "sans-serif", "serif"}));
    row(tab, "Font-family:", {m_cboFfamily});
    m_cboFsize = combo(tab, "cboFsize", TagLists::of({"", "xx-small", "x-small", "small", "medium", "large", "x-large",
                                                      "xx-large", "larger", "smaller"}));
    m_txtFsize = edit(tab, "txtFsize");
    m_cboFsize2 = combo(tab, "cboFsize2", Css::units());
    // A plain label between the keyword combo and the number field; as the row's second widget it
    // gets the accessible name "Font-size (2)".
    auto *or_ = new QLabel(QStringLiteral("nebo"), tab);
    row(tab, "Font-size:", {m_cboFsize, or_, m_txtFsize, m_cboFsize2});
    // A keyword size and a numeric size exclude each other: typing in one clears the other.
    exclusive(m_cboFsize->lineEdit(), m_txtFsize);
    m_cboFstyle = combo(tab, "cboFstyle", TagLists::of({"", "italic", "normal", "oblique"}));
    row(tab, "Font-style:", {m_cboFstyle});
    m_cboTvariant = combo(tab, "cboTvariant", TagLists::of({"", "normal", "small-caps"}));
    row(tab, "Font-variant:", {m_cboTvariant});
    m_cboFweight = combo(tab, "cboFweight", TagLists::of({"", "100", "200", "300", "400", "500", "600", "700", "800",
                                                          "900", "bold", "bolder", "lighter", "normal"}));
    row(tab, "Font-weight:", {m_cboFweight});
}

void frmHstyle::buildList()
{
    QWidget *tab = addTab("Seznam", "cmdLIok", &frmHstyle::okList);
    m_txtLs = edit(tab, "txtLs");
    row(tab, "List-style:", {m_txtLs});
    m_lsImage = new UrlField(tab, TagDialog::mainPrefixes(),
                             TagDialog::imageFileRequest(QStringLiteral("CSS list-style-image:url()")),
                             {"cbLSimg", "cboLSUrl", "cmdLsFile"});
    row(tab, "List-style-image:", {m_lsImage->prefixBox(), m_lsImage->addressBox(), m_lsImage->fileButton()});
    m_lsImage->addressBox()->setAccessibleName(QStringLiteral("List-style-image"));
    m_cboLsPosition = combo(tab, "cboLsPosition", TagLists::of({"", "inside", "outside"}));
    row(tab, "List-style-position:", {m_cboLsPosition});
    m_cboLsType = combo(tab, "cboLsType", TagLists::of({"", "circle", "decimal", "disc", "lower-alpha", "lower-roman",
                                                        "none", "square", "upper-alpha", "upper-roman"}));
    row(tab, "List-style-type:", {m_cboLsType});
}

void frmHstyle::buildSpace()
{
    QWidget *tab = addTab("Prostor", "cmdSPok", &frmHstyle::okSpace);
    m_cboMargin = combo(tab, "cboMargin", Css::sides());
    m_txtMargin = edit(tab, "txtMargin");
    m_cboMargin2 = combo(tab, "cboMargin2", Css::units());
    // Margin and padding each have a side combo, a number, a unit and an auto check; how these
    // combine into declarations is up to Css::declarations.
    m_chbMargin = new QCheckBox(QStringLiteral("auto"), tab);
    m_chbMargin->setObjectName(QStringLiteral("chbMargin"));
    row(tab, "Margin", {m_cboMargin, m_txtMargin, m_cboMargin2, m_chbMargin});
    m_cboPadding = combo(tab, "cboPadding", Css::sides());
    m_txtPadding = edit(tab, "txtPadding");
    m_cboPadding2 = combo(tab, "cboPadding2", Css::units());
    m_chbPadding = new QCheckBox(QStringLiteral("auto"), tab);
    m_chbPadding->setObjectName(QStringLiteral("chbPadding"));
    row(tab, "Padding", {m_cboPadding, m_txtPadding, m_cboPadding2, m_chbPadding});
}

void frmHstyle::buildText()
{
    QWidget *tab = addTab("Text", "cmbTEok", &frmHstyle::okText);
    m_txtTls = edit(tab, "txtTls");
    m_cboTls = combo(tab, "cboTls", Css::units());
    row(tab, "Letter-spacing:", {m_txtTls, m_cboTls});
    m_txtTlh = edit(tab, "txtTlh");
    m_cboTlh = combo(tab, "cboTlh", Css::units());
    row(tab, "Line-height:", {m_txtTlh, m_cboTlh});
    m_cboTalign = combo(tab, "cboTalign", TagLists::of({"", "center", "justify", "left", "right"}));
    row(tab, "Text-align:", {m_cboTalign});
    m_cboTdecoration = combo(tab, "cboTdecoration",
                             TagLists::of({"", "blink", "line-through", "none", "overline", "underline"}));
    row(tab, "Text-decoration:", {m_cboTdecoration});
    m_txtTindent = edit(tab, "txtTindent");
    m_cboTindent = combo(tab, "cboTindent", Css::units());
    row(tab, "Text-indent:", {m_txtTindent, m_cboTindent});
    m_cboTtransform = combo(tab, "cboTtransform", TagLists::of({"", "capitalize", "lowercase", "none", "uppercase"}));
    row(tab, "Text-transform:", {m_cboTtransform});
    m_cboTvalign = combo(tab, "cboTvalign", TagLists::of({"", "auto", "baseline", "bottom", "middle", "text-bottom",
                                                          "text-top", "top", "sub", "super"}));
    row(tab, "Vertical-align:", {m_cboTvalign});
    m_txtTwspacing = edit(tab, "txtTwspacing");
    m_cboTwspacing = combo(tab, "cboTwspacing", Css::units());
    row(tab, "Word-spacing:", {m_txtTwspacing, m_cboTwspacing});
}

void frmHstyle::buildOther()
{
    QWidget *tab = addTab("Jiné", "cmdOTok", &frmHstyle::okOther);
    // These items carry their own colon, e.g. "top:", unlike the other combos' items.
    m_cboSize = combo(tab, "cboSize", TagLists::of({"", "bottom:", "left:", "right:", "top:"}));
    m_txtSize = edit(tab, "txtSize");
    m_cboSize2 = combo(tab, "cboSize2", Css::units());
    row(tab, "Location:", {m_cboSize, m_txtSize, m_cboSize2});
    m_cboDisplay = combo(tab, "cboDisplay", TagLists::of({"", "block", "inline", "list-item", "none"}));
    row(tab, "Display:", {m_cboDisplay});
    m_cboFloat = combo(tab, "cboFloat", TagLists::of({"", "left", "none", "right"}));
    row(tab, "Float:", {m_cboFloat});
    m_txtHeight = edit(tab, "txtHeight");
    m_cboHeight2 = combo(tab, "cboHeight2", Css::units());
    row(tab, "Height:", {m_txtHeight, m_cboHeight2});
    m_txtWidth = edit(tab, "txtWidth");
    m_cboWidth2 = combo(tab, "cboWidth2", Css::units());
    row(tab, "Width:", {m_txtWidth, m_cboWidth2});
    m_cboOverflow = combo(tab, "cboOverflow", TagLists::of({"", "auto", "hidden", "scroll", "visible"}));
    row(tab, "Overflow:", {m_cboOverflow});
    m_cboPosition = combo(tab, "cboPosition", TagLists::of({"", "absolute", "fixed", "relative", "static"}));
    row(tab, "Position:", {m_cboPosition});
    m_cboVisibility = combo(tab, "cboVisibility", TagLists::of({"", "collapse", "hidden", "inherit", "visible"}));
    row(tab, "Visibility:", {m_cboVisibility});
    m_txtZindex = edit(tab, "txtZindex");
    row(tab, "Z-index:", {m_txtZindex});
}

void frmHstyle::buildRule(QWidget *tab)
{
    auto *grid = new QGridLayout(tab);
    // A label with a buddy also gives that buddy its text without the colon as accessible name;
    // the punctuation labels ".", "{" and "}" pass null and only show the shape of a rule.
    auto label = [tab](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromUtf8(text), tab);
        if (buddy) {
            l->setBuddy(buddy);
            QString name = l->text();
            name.remove(QLatin1Char(':'));
            buddy->setAccessibleName(name);
        }
        return l;
    };
    m_txtSelector = new QLineEdit(tab);
    m_txtSelector->setObjectName(QStringLiteral("txtSelector"));
    m_txtClass = new QLineEdit(tab);
    m_txtClass->setObjectName(QStringLiteral("txtClass"));
    m_cboPseudo = newDialogCombo(tab, Css::pseudoClasses());
    m_cboPseudo->setObjectName(QStringLiteral("cboPseudo"));
    m_cboPseudo->setEditText(QString());
    // Row 0 holds the captions and row 1 the inputs, laid out as selector . class with the
    // pseudo-class in column 4.
    grid->addWidget(label("Selektor:", m_txtSelector), 0, 0);
    grid->addWidget(label("Třída:", m_txtClass), 0, 2);
    grid->addWidget(label("Pseudo-třída:", m_cboPseudo), 0, 4);
    grid->addWidget(m_txtSelector, 1, 0);
    grid->addWidget(label(".", nullptr), 1, 1);
    grid->addWidget(m_txtClass, 1, 2);
    grid->addWidget(m_cboPseudo, 1, 4);
    grid->addWidget(label("{", nullptr), 2, 0);
    m_txtCss = textBox(tab, "txtCss", "Deklarace");
    // The declarations box is six text lines high and spans all five grid columns.
    m_txtCss->setFixedHeight(m_txtCss->fontMetrics().height() * 6);
    grid->addWidget(m_txtCss, 3, 0, 1, 5);
    grid->addWidget(label("}", nullptr), 4, 0);
    m_chbImportant = new QCheckBox(QStringLiteral("!important"), tab);
    m_chbImportant->setObjectName(QStringLiteral("chbImportant"));
    grid->addWidget(m_chbImportant, 4, 2);
    auto *buttons = new QHBoxLayout;
    auto button = [tab, buttons](const char *name, const char *text, const char *tip) {
        auto *b = new QPushButton(QString::fromUtf8(text), tab);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setToolTip(QString::fromUtf8(tip));
        buttons->addWidget(b);
        return b;
    };
    QPushButton *toFile = button("cmdToFile", "Do souboru", "Připojit pravidlo k souboru stylů (záložka Soubor)");
    // Do souboru writes into the sheet box, so it joins the controls disabled while a sheet is
    // loading.
    m_sheetWriters.append(toFile);
    connect(toFile, &QPushButton::clicked, this, &frmHstyle::toFile);
    connect(button("cmgTtag", "Přímý styl", "Vložit deklarace do dokumentu jako atribut STYLE"), &QPushButton::clicked,
            this, &frmHstyle::directStyle);
    connect(button("cmdTdoc", "Třída stylu", "Vložit atribut CLASS a pravidlo do bloku STYLE dokumentu"),
            &QPushButton::clicked, this, &frmHstyle::classToDocument);
    grid->addLayout(buttons, 5, 0, 1, 5);
    // Choosing a pseudo-class replaces the selector with the text Css::selectorFor gives for it,
    // overwriting whatever was typed there.
    connect(m_cboPseudo, &QComboBox::activated, this,
            [this] { m_txtSelector->setText(Css::selectorFor(m_cboPseudo->currentText())); });
}

void frmHstyle::buildFile(QWidget *tab)
{
    auto *layout = new QHBoxLayout(tab);
    m_txtFile = textBox(tab, "txtFile", "Soubor stylů");
    // The sheet box is nine text lines high and takes the spare width beside its buttons.
    m_txtFile->setFixedHeight(m_txtFile->fontMetrics().height() * 9);
    layout->addWidget(m_txtFile, 1);
    auto *buttons = new QVBoxLayout;
    auto *save = new QPushButton(QStringLiteral("Uložit"), tab);
    save->setObjectName(QStringLiteral("cmdFileSave"));
    save->setToolTip(QStringLiteral("Uložení"));
    save->setAutoDefault(false);
    auto *open = new QPushButton(QStringLiteral("Otevřít"), tab);
    open->setObjectName(QStringLiteral("cmdOpen"));
    open->setToolTip(QStringLiteral("Otevřít soubor stylů"));
    open->setAutoDefault(false);
    buttons->addWidget(save);
    buttons->addWidget(open);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &frmHstyle::saveSheet);
    connect(open, &QPushButton::clicked, this, &frmHstyle::openSheet);
    // Saving and opening would read or replace the sheet while a load is still feeding it, so both
    // join m_sheetWriters.
    m_sheetWriters.append(save);
    m_sheetWriters.append(open);
    // TextFeed fills m_txtFile in pieces; its finished signal enables the sheet writers again
    // after openSheet disabled them.
    m_sheetFeed = new TextFeed(m_txtFile);
    connect(m_sheetFeed, &TextFeed::finished, this, [this] { setSheetBusy(false); });
}

// ---- fields ---------------------------------------------------------------------------

CssBackground frmHstyle::background() const
{
    // These getters fill their structs positionally, so the order of the values must follow each
    // struct's members.
    return {m_txtBGcolor->text(),           m_bgImage->prefix(),          m_bgImage->address(),
            m_cboBGposition->currentText(), m_cboBGrepeat->currentText(), m_chbBGattachment->isChecked()};
}

CssBorder frmHstyle::border() const
{
    return {m_cboBorder->currentText(),  m_txtBorder1->text(),        m_cboBrColor->currentText(),
            m_txtBcolor->text(),         m_cboBrstyle->currentText(), m_cboBstyle->currentText(),
            m_cboBrwidth->currentText(), m_cboBwidth->currentText(),  m_cboBwidthM->currentText()};
}

CssFont frmHstyle::font() const
{
    return {m_txtFcolor->text(),         m_cboFfamily->currentText(),  m_cboFsize->currentText(),
            m_txtFsize->text(),          m_cboFsize2->currentText(),   m_cboFstyle->currentText(),
            m_cboTvariant->currentText(), m_cboFweight->currentText()};
}

CssList frmHstyle::list() const
{
    return {m_txtLs->text(), m_lsImage->prefix(), m_lsImage->address(), m_cboLsPosition->currentText(),
            m_cboLsType->currentText()};
}

CssSpace frmHstyle::space() const
{
    return {m_cboMargin->currentText(),  m_txtMargin->text(),  m_cboMargin2->currentText(),  m_chbMargin->isChecked(),
            m_cboPadding->currentText(), m_txtPadding->text(), m_cboPadding2->currentText(), m_chbPadding->isChecked()};
}

CssText frmHstyle::text() const
{
    // Set member by member by name, unlike the positional getters above; the same holds for
    // other().
    CssText f;
    f.letterSpacing = m_txtTls->text();
    f.letterSpacingUnit = m_cboTls->currentText();
    f.lineHeight = m_txtTlh->text();
    f.lineHeightUnit = m_cboTlh->currentText();
    f.align = m_cboTalign->currentText();
    f.decoration = m_cboTdecoration->currentText();
    f.indent = m_txtTindent->text();
    f.indentUnit = m_cboTindent->currentText();
    f.transform = m_cboTtransform->currentText();
    f.verticalAlign = m_cboTvalign->currentText();
    f.wordSpacing = m_txtTwspacing->text();
    f.wordSpacingUnit = m_cboTwspacing->currentText();
    return f;
}

CssOther frmHstyle::other() const
{
    CssOther f;
    f.location = m_cboSize->currentText();
    f.locationValue = m_txtSize->text();
    f.locationUnit = m_cboSize2->currentText();
    f.display = m_cboDisplay->currentText();
    f.floatValue = m_cboFloat->currentText();
    f.height = m_txtHeight->text();
    f.heightUnit = m_cboHeight2->currentText();
    f.overflow = m_cboOverflow->currentText();
    f.position = m_cboPosition->currentText();
    f.visibility = m_cboVisibility->currentText();
    f.width = m_txtWidth->text();
    f.widthUnit = m_cboWidth2->currentText();
    f.zIndex = m_txtZindex->text();
    return f;
}

CssRule frmHstyle::rule() const
{
    // The declarations come through fromBox, so their line breaks are CR LF.
    return {m_txtSelector->text(), m_txtClass->text(), m_cboPseudo->currentText(), declarationsText()};
}

QString frmHstyle::declarationsText() const
{
    return fromBox(m_txtCss);
}

QString frmHstyle::styleSheetText() const
{
    return fromBox(m_txtFile);
}

// ---- actions --------------------------------------------------------------------------

void frmHstyle::appendDeclarations(const QString &declarations)
{
    // At the caret of the box, which moves on: the user decides where declarations go.
    m_txtCss->textCursor().insertText(toBox(declarations));
}

// Each OK button adds only its own tab's declarations, using the !important check as it stands at
// the moment of the press.
void frmHstyle::okBackground() { appendDeclarations(Css::declarations(background(), m_chbImportant->isChecked())); }
void frmHstyle::okBorder() { appendDeclarations(Css::declarations(border(), m_chbImportant->isChecked())); }
void frmHstyle::okFont() { appendDeclarations(Css::declarations(font(), m_chbImportant->isChecked())); }
void frmHstyle::okList() { appendDeclarations(Css::declarations(list(), m_chbImportant->isChecked())); }
void frmHstyle::okSpace() { appendDeclarations(Css::declarations(space(), m_chbImportant->isChecked())); }
void frmHstyle::okText() { appendDeclarations(Css::declarations(text(), m_chbImportant->isChecked())); }
void frmHstyle::okOther() { appendDeclarations(Css::declarations(other(), m_chbImportant->isChecked())); }

void frmHstyle::toFile()
{
    // The rule goes in at the sheet box's caret, not at its end; then selector, pseudo-class,
    // class, declarations and !important are all reset for the next rule.
    m_txtFile->textCursor().insertText(toBox(Css::ruleForFile(rule())));
    m_txtSelector->clear();
    m_cboPseudo->setEditText(QString());
    m_txtClass->clear();
    m_txtCss->clear();
    m_chbImportant->setChecked(false);
}

void frmHstyle::classToDocument()
{
    // The provider may be empty or return null; then nothing is written, but the dialog still
    // closes through accept.
    if (const QPointer<RichTextBox> box = m_document ? m_document() : nullptr) {
        // The rule reaches the editor through a RichTextTarget built over the returned box.
        RichTextTarget target(*box);
        Css::writeClass(target, rule());
    }
    accept();
}

void frmHstyle::directStyle()
{
    if (const QPointer<RichTextBox> box = m_document ? m_document() : nullptr) {
        RichTextTarget target(*box);
        // Only the declarations are used here; selector, class and pseudo-class play no part, and
        // the tag callback ignores its selection argument.
        const QString attribute = Css::styleAttribute(declarationsText());
        insertTag(target, [attribute](const QString &) { return TagWrite::single(attribute); });
    }
    accept();
}

void frmHstyle::openSheet()
{
    Services::FileDialog request;
    request.title = QStringLiteral("Otevřít...");
    request.filter = DocumentDialogFilter::filter();
    // The dialog offers all document filters but preselects the CSS entry, and m_fileName, the
    // last path used, is offered again.
    request.filterIndex = filterIndexOf(request.filter, QStringLiteral("CSS Files (*.css)"));
    request.fileName = m_fileName;
    const QString path = services().openFileName(request);
    // Cancelling leaves everything as it was, including the remembered file name.
    if (path.isEmpty())
        return;
    // The path is remembered even when reading it fails below.
    m_fileName = path;
    const ReadResult read = readDocumentFile(path);
    if (!read.ok) {
        services().message(QStringLiteral("Soubor %1 nelze otevřít.\n%2").arg(path, read.error),
                           Services::Buttons::Ok, Services::Icon::Critical);
        return;
    }
    // RTF content is decoded from code page 1250 before its line breaks are converted for the box.
    QString text = toBox(read.isRtf ? Cp1250::decode(read.rtf) : read.text);
    // A file with any line longer than TextFeed::kLongestLine is refused whole; the limit is shown
    // in the locale's number format.
    if (TextFeed::longestLine(text) > TextFeed::kLongestLine) {
        services().message(QStringLiteral("Soubor %1 obsahuje řádek delší než %2 znaků. Editor stylů "
                                          "takový soubor nezobrazí.")
                               .arg(path, QLocale().toString(TextFeed::kLongestLine)),
                           Services::Buttons::Ok, Services::Icon::Warning);
        return;
    }
    // The format read is kept and passed to writeDocumentFile when the sheet is saved.
    m_format = read.format;
    // A sheet of megabytes arrives piece by piece; nothing may write into it or save it meanwhile.
    setSheetBusy(true);
    // The text is moved into the feed; the writers stay disabled until the feed emits finished.
    m_sheetFeed->start(std::move(text));
}

void frmHstyle::setSheetBusy(bool busy)
{
    // m_sheetWriters holds the Do souboru, Uložit and Otevřít buttons.
    for (QWidget *w : std::as_const(m_sheetWriters))
        w->setEnabled(!busy);
}

void frmHstyle::saveSheet()
{
    Services::FileDialog request;
    request.title = QStringLiteral("Save Css File");
    request.filter = DocumentDialogFilter::filter();
    request.filterIndex = filterIndexOf(request.filter, QStringLiteral("CSS Files (*.css)"));
    request.fileName = m_fileName;
    // Same filter setup as openSheet, plus a css default suffix and an overwrite prompt.
    request.defaultSuffix = QStringLiteral("css");
    request.promptOverwrite = true;
    const QString path = services().saveFileName(request);
    // Unlike in openSheet, cancelling here forgets the remembered file name, so the next file
    // dialog starts without one.
    if (path.isEmpty()) {
        m_fileName.clear();
        return;
    }
    m_fileName = path;
    QString text = styleSheetText();
    // The file ends with a line break, but saving and reopening does not add empty lines.
    if (!text.endsWith(kCrlf))
        text += kCrlf;
    // The wait cursor covers only the write and is restored before any error message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const WriteResult written = writeDocumentFile(path, text, m_format);
    QApplication::restoreOverrideCursor();
    if (!written.ok) {
        services().message(QStringLiteral("Soubor %1 nelze uložit.\n%2").arg(path, written.error),
                           Services::Buttons::Ok, Services::Icon::Critical);
        return;
    }
    // The format actually written replaces m_format, and only a successful save closes the dialog.
    m_format = written.written;
    accept();
}
