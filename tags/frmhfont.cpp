/*
 * Builds the FONT dialog: a combo of installed font families whose "+" button inserts the chosen
 * family into a multi-line face list, a colour row, a size combo and a framed preview label.
 * Picking a family, size or colour changes only the preview. fields() reads colour, the face
 * list's text and size into FontFields, and build() passes them to writeFont.
 */
#include "tags/frmhfont.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

frmHfont::frmHfont(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHfont", QStringLiteral("   Font - Zadání písma"), std::move(document), parent)
{
    // The combo lists every family QFontDatabase reports on this system.
    m_cboFont = addCombo("cboFont", "Face:", "Písmo ze seznamu písem systému", QFontDatabase::families());
    // Clearing the edit text keeps any family from appearing chosen when the dialog opens.
    m_cboFont->setEditText(QString());
    auto *add = new QPushButton(QStringLiteral("+"), this);
    add->setObjectName(QStringLiteral("cmdFo"));
    add->setAutoDefault(false);
    add->setToolTip(QStringLiteral("Přidat písmo do seznamu písem"));
    add->setAccessibleName(QStringLiteral("Přidat písmo"));
    // Width is the text width of "..." plus 16 pixels, matching the picture buttons of other
    // dialogs.
    add->setFixedWidth(add->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    // The combo is moved to row 0, column 1 so the add button can take column 2.
    grid()->removeWidget(m_cboFont);
    grid()->addWidget(m_cboFont, 0, 1);
    grid()->addWidget(add, 0, 2);
    connect(add, &QPushButton::clicked, this, &frmHfont::addFace);

    m_txtFace = new QPlainTextEdit(this);
    m_txtFace->setObjectName(QStringLiteral("txtFace"));
    m_txtFace->setAccessibleName(QStringLiteral("Face"));
    m_txtFace->setToolTip(QStringLiteral("Písma v pořadí, v jakém je prohlížeč zkusí"));
    // Tab moves focus instead of inserting a tab character into the face list.
    m_txtFace->setTabChangesFocus(true);
    m_txtFace->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Height fits three text lines plus 10 pixels.
    m_txtFace->setFixedHeight(m_txtFace->fontMetrics().height() * 3 + 10);
    addWideRow(m_txtFace);

    m_txtBgcolor = addText("txtBgcolor", "Color:", "Barva písma");
    m_cboSize = addCombo("cboSize", "Size:", "Velikost písma (1 až 7, nebo relativně)", fontSizes());
    m_lblFont = new QLabel(QStringLiteral("Font"), this);
    m_lblFont->setObjectName(QStringLiteral("lblFont"));
    m_lblFont->setFrameShape(QFrame::Box);
    m_lblFont->setAlignment(Qt::AlignCenter);
    m_lblFont->setAutoFillBackground(true);
    m_lblFont->setFixedSize(220, 110);
    QPalette pal = m_lblFont->palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::Base));
    pal.setColor(QPalette::WindowText, palette().color(QPalette::Text));
    m_lblFont->setPalette(pal);
    QFont preview = m_lblFont->font();
    // The preview starts at the point size fontPreviewPoints gives for an empty size text.
    preview.setPointSize(fontPreviewPoints(QString()));
    m_lblFont->setFont(preview);
    addWideRow(m_lblFont);
    addColorButton(m_txtBgcolor, "cmdBG", [this](const QColor &c) {
        QPalette p = m_lblFont->palette();
        p.setColor(QPalette::WindowText, c);
        m_lblFont->setPalette(p);
    });

    connect(m_cboFont, &QComboBox::activated, this, [this] {
        // An empty family is ignored, so the preview keeps its last font.
        if (m_cboFont->currentText().isEmpty())
            return;
        QFont f = m_lblFont->font();
        f.setFamily(m_cboFont->currentText());
        m_lblFont->setFont(f);
    });
    connect(m_cboSize, &QComboBox::activated, this, [this] {
        QFont f = m_lblFont->font();
        // The size text, absolute or relative, is mapped to a point size by fontPreviewPoints.
        f.setPointSize(fontPreviewPoints(m_cboSize->currentText()));
        m_lblFont->setFont(f);
    });
}

void frmHfont::addFace()
{
    // addFontFace gets the list text, the caret position and the chosen family, returns the new
    // text and sets caret; the caret is clamped to the new text's length before it is applied.
    QTextCursor cursor = m_txtFace->textCursor();
    int caret = 0;
    const QString text = addFontFace(m_txtFace->toPlainText(), cursor.position(), m_cboFont->currentText(), &caret);
    m_txtFace->setPlainText(text);
    cursor = m_txtFace->textCursor();
    cursor.setPosition(qMin(caret, int(text.size())));
    m_txtFace->setTextCursor(cursor);
}

FontFields frmHfont::fields() const
{
    return {m_txtBgcolor->text(), m_txtFace->toPlainText(), m_cboSize->currentText()};
}

TagWrite frmHfont::build(const QString &selection) const
{
    return writeFont(fields(), selection);
}
