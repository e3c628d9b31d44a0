/*
 * Declares the CSS style builder dialog. The getters turn the tab widgets into the Css* value
 * types from cssbuilder.h, and rule() gathers the rule. The widget fields start as nullptr and are
 * filled by the build* methods, so the getters need construction to have run. The ok* handlers,
 * named after the property tabs, go through appendDeclarations. toFile, classToDocument and
 * directStyle are the rule's outlets, and openSheet and saveSheet work on the style-sheet text
 * using m_fileName and m_format.
 */
#pragma once

#include "editor/documentfile.h"
#include "tags/cssbuilder.h"
#include "tags/tagdialog.h"

#include <QDialog>

// Forward declarations are enough here because the class holds these widgets only by pointer.
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class UrlField;

// The CSS style builder: property tabs that append declarations to a rule, the rule's three
// ways out (style sheet, CLASS with a rule in the STYLE block, STYLE attribute) and the
// style-sheet text with open and save.
class frmHstyle : public QDialog
{
    Q_OBJECT

public:
    // The provider is kept in m_document for the dialog's lifetime.
    explicit frmHstyle(TagDialog::DocumentProvider document, QWidget *parent = nullptr);

    CssBackground background() const;
    CssBorder border() const;
    CssFont font() const;
    CssList list() const;
    CssSpace space() const;
    CssText text() const;
    CssOther other() const;
    // Unlike the property getters, which each cover one tab, this one returns the rule as a whole.
    CssRule rule() const;
    // The declarations box and the style sheet, line breaks as CR LF.
    QString declarationsText() const;
    QString styleSheetText() const;

private:
    // onOk is a pointer to a no-argument member, so any of the ok* methods can be passed as a
    // tab's OK action next to its object name okName.
    QWidget *addTab(const char *title, const char *okName, void (frmHstyle::*onOk)());
    QGridLayout *tabGrid(QWidget *tab) const;
    // The tab parameter in these helpers picks whose grid receives the new widget.
    QComboBox *combo(QWidget *tab, const char *name, const QStringList &items);
    QLineEdit *edit(QWidget *tab, const char *name);
    // A labelled row of the tab's grid: label, then the widgets side by side.
    void row(QWidget *tab, const char *label, std::initializer_list<QWidget *> widgets);
    // The field passed in is the line edit that the colour button belongs to.
    QPushButton *colorButton(QWidget *tab, QLineEdit *field, const char *name);

    void buildBackground();
    void buildBorder();
    void buildFont();
    void buildList();
    void buildSpace();
    void buildText();
    void buildOther();
    // Unlike the property builders, the rule and file builders are given the tab they fill.
    void buildRule(QWidget *tab);
    void buildFile(QWidget *tab);

    // The seven ok* handlers below share the no-argument signature that addTab expects.
    void appendDeclarations(const QString &declarations);
    void okBackground();
    void okBorder();
    void okFont();
    void okList();
    void okSpace();
    void okText();
    void okOther();
    void toFile();
    void classToDocument();
    void directStyle();
    void openSheet();
    void saveSheet();

    TagDialog::DocumentProvider m_document;
    QTabWidget *m_tabs = nullptr;
    QTabWidget *m_ruleTabs = nullptr;

    // The fields below are grouped by tab in the order of the build* methods: background, border,
    // font, list, space, text, other, then the rule and file widgets.
    QLineEdit *m_txtBGcolor = nullptr;
    UrlField *m_bgImage = nullptr;
    QComboBox *m_cboBGposition = nullptr, *m_cboBGrepeat = nullptr;
    QCheckBox *m_chbBGattachment = nullptr;

    QComboBox *m_cboBorder = nullptr;
    QLineEdit *m_txtBorder1 = nullptr;
    QComboBox *m_cboBrColor = nullptr;
    QLineEdit *m_txtBcolor = nullptr;
    QComboBox *m_cboBrstyle = nullptr, *m_cboBstyle = nullptr;
    QComboBox *m_cboBrwidth = nullptr, *m_cboBwidth = nullptr, *m_cboBwidthM = nullptr;

    QLineEdit *m_txtFcolor = nullptr;
    QComboBox *m_cboFfamily = nullptr, *m_cboFsize = nullptr, *m_cboFsize2 = nullptr;
    QLineEdit *m_txtFsize = nullptr;
    QComboBox *m_cboFstyle = nullptr, *m_cboTvariant = nullptr, *m_cboFweight = nullptr;

    QLineEdit *m_txtLs = nullptr;
    UrlField *m_lsImage = nullptr;
    QComboBox *m_cboLsPosition = nullptr, *m_cboLsType = nullptr;

    QComboBox *m_cboMargin = nullptr, *m_cboMargin2 = nullptr;
    QLineEdit *m_txtMargin = nullptr;
    QCheckBox *m_chbMargin = nullptr;
    QComboBox *m_cboPadding = nullptr, *m_cboPadding2 = nullptr;
    QLineEdit *m_txtPadding = nullptr;
    QCheckBox *m_chbPadding = nullptr;

    QLineEdit *m_txtTls = nullptr, *m_txtTlh = nullptr, *m_txtTindent = nullptr, *m_txtTwspacing = nullptr;
    QComboBox *m_cboTls = nullptr, *m_cboTlh = nullptr, *m_cboTindent = nullptr, *m_cboTwspacing = nullptr;
    QComboBox *m_cboTalign = nullptr, *m_cboTdecoration = nullptr, *m_cboTtransform = nullptr, *m_cboTvalign = nullptr;

    QComboBox *m_cboSize = nullptr, *m_cboSize2 = nullptr;
    QLineEdit *m_txtSize = nullptr;
    QComboBox *m_cboDisplay = nullptr, *m_cboFloat = nullptr, *m_cboOverflow = nullptr, *m_cboPosition = nullptr,
              *m_cboVisibility = nullptr;
    QLineEdit *m_txtHeight = nullptr, *m_txtWidth = nullptr, *m_txtZindex = nullptr;
    QComboBox *m_cboHeight2 = nullptr, *m_cboWidth2 = nullptr;

    // The rule's selector, class name, pseudo-class and declarations box.
    QLineEdit *m_txtSelector = nullptr;
    QLineEdit *m_txtClass = nullptr;
    QComboBox *m_cboPseudo = nullptr;
    QPlainTextEdit *m_txtCss = nullptr;
    QCheckBox *m_chbImportant = nullptr;
    QPlainTextEdit *m_txtFile = nullptr;

    QString m_fileName;       // what the file dialog last held
    DocumentFormat m_format;  // how the opened style sheet was written
};
