/*
 * Builds the unordered-list dialog on top of TagDialog: a bullet-type combo, a compact check box
 * and a 24×24 preview label placed beside them. Choosing a type redraws the preview, fields()
 * reads the two controls, and build() hands them with the selection to writeUl.
 */
#include "tags/frmhul.h"

#include "tags/taglists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>

frmHul::frmHul(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHul", QStringLiteral("  UL - Odrážkový seznam"), std::move(document), parent)
{
    // The empty first entry stands for no chosen type.
    m_cboType = addCombo("cboType", "Type:", "Tvar odrážky", TagLists::of({"", "circle", "disc", "square"}));
    m_chbCompact = addCheck("chbCompact", "Compact", "Zhuštěné zobrazení seznamu");
    m_shape = new QLabel(this);
    m_shape->setObjectName(QStringLiteral("Shape1"));
    m_shape->setFixedSize(24, 24);
    addSide(m_shape);
    // Drawn once here because activated fires only on a user's choice, so without this call the
    // preview would stay blank until then.
    showBullet();
    connect(m_cboType, &QComboBox::activated, this, &frmHul::showBullet);
}

void frmHul::showBullet()
{
    const QString type = m_cboType->currentText();
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::ButtonText);
    painter.setPen(QPen(ink, 2));
    // Only "circle" is hollow; "disc", "square" and the empty type are filled with the button text
    // colour, so an empty type previews like "disc".
    painter.setBrush(type == QLatin1String("circle") ? QBrush(Qt::NoBrush) : QBrush(ink));
    if (type == QLatin1String("square"))
        painter.drawRect(QRectF(5, 5, 14, 14));
    else
        painter.drawEllipse(QRectF(5, 5, 14, 14));
    m_shape->setPixmap(p);
}

UlFields frmHul::fields() const
{
    return {m_cboType->currentText(), m_chbCompact->isChecked()};
}

TagWrite frmHul::build(const QString &selection) const
{
    return writeUl(fields(), selection);
}
