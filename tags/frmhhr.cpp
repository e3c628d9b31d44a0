/*
 * Builds the HR dialog with a small preview of the rule, drawn as two one-pixel frames: a dark
 * line and a light shade line just below it. Picking a size thickens both lines and shifts the
 * shade line by hrShadeOffset. The colour button recolours the dark line, and Noshade hides the
 * shade line. fields() and build() ignore the preview and pass the five entries to writeHr.
 */
#include "tags/frmhhr.h"

#include "tags/taglists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

namespace {

// The preview is laid out in twips, 15 to the pixel as on the screens it was drawn for.
constexpr int kTwipsPerPixel = 15;
// Positions are in twips; Line1 spans x 240 to 2280 at y 240, which line() turns into pixels 16 to
// 152 at y 16.
constexpr int kLine1X = 240, kLine1Y = 240, kLine1Right = 2280;
// The shade line starts 60 twips further right and 20 lower, e.g. x 300/15 = 20 and y 260/15 = 17
// after integer division.
constexpr int kLine2X = 300, kLine2Y = 260, kLine2Right = 2340;

// Creates one preview line filled with the parent's colour for the given role, one pixel high,
// converting twips to pixels with integer division.
QFrame *line(QWidget *parent, const char *name, QPalette::ColorRole role, int x, int y, int right)
{
    auto *l = new QFrame(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, parent->palette().color(role));
    l->setPalette(pal);
    l->setGeometry(x / kTwipsPerPixel, y / kTwipsPerPixel, (right - x) / kTwipsPerPixel, 1);
    return l;
}

} // namespace

frmHhr::frmHhr(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHhr", QStringLiteral("  HR - Vodorovná linka"), std::move(document), parent)
{
    m_cboAlign = addCombo("cboAlign", "Align:", "Zarovnání čáry", TagLists::of({"", "center", "left", "right"}));
    m_txtBgcolor = addText("txtBgcolor", "Color:", "Barva čáry");
    m_cboSize = addCombo("cboSize", "Size:", "Tloušťka čáry v pixelech", TagLists::numbers(0, 15));
    // Clears the size text so no thickness is preselected.
    m_cboSize->setEditText(QString());
    m_txtWidth = addText("txtWidth", "Width:", "Délka čáry v pixelech nebo procentech");
    m_chbNoshade = addCheck("chbNoshade", "&Noshade", "Čára bez stínu");

    m_picture = new QFrame(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setFrameShape(QFrame::Box);
    // The box is 172 by 37 pixels: (2340 + 240) / 15 and 560 / 15.
    m_picture->setFixedSize((kLine2Right + 240) / kTwipsPerPixel, 560 / kTwipsPerPixel);
    m_line1 = line(m_picture, "Line1", QPalette::Shadow, kLine1X, kLine1Y, kLine1Right);
    m_line2 = line(m_picture, "Line2", QPalette::Light, kLine2X, kLine2Y, kLine2Right);
    addWideRow(m_picture);
    addColorButton(m_txtBgcolor, "cmdBG", [this](const QColor &c) {
        QPalette pal = m_line1->palette();
        pal.setColor(QPalette::Window, c);
        m_line1->setPalette(pal);
    });

    connect(m_cboSize, &QComboBox::activated, this, &frmHhr::showSize);
    // The shade line is hidden while Noshade is checked and shown again when it is cleared.
    connect(m_chbNoshade, &QCheckBox::toggled, m_line2, [this](bool on) { m_line2->setVisible(!on); });
}

void frmHhr::showSize()
{
    // A zero offset from hrShadeOffset sets both lines to one pixel and leaves the shade line
    // where it is. Otherwise the size text becomes both lines' height and the shade line moves to
    // (240 + offset) / 15 pixels from the top.
    const int offset = hrShadeOffset(m_cboSize->currentText());
    const int width = offset ? m_cboSize->currentText().toInt() : 1;
    m_line1->resize(m_line1->width(), width);
    m_line2->resize(m_line2->width(), width);
    if (offset)
        m_line2->move(m_line2->x(), (kLine1Y + offset) / kTwipsPerPixel);
}

HrFields frmHhr::fields() const
{
    return {m_cboAlign->currentText(), m_txtBgcolor->text(), m_cboSize->currentText(), m_txtWidth->text(),
            m_chbNoshade->isChecked()};
}

TagWrite frmHhr::build(const QString &selection) const
{
    return writeHr(fields(), selection);
}
