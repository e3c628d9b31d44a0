/*
 * Builds the BODY dialog with a live preview: text rows for a background image and five colours,
 * colour buttons that repaint a framed preview panel and its four sample labels, and a "..."
 * button that loads a picture into that panel. The preview only mirrors choices; fields() reads
 * the six text rows into BodyFields and build() passes them to writeBody. The preview frame is
 * added as one wide row after the colour rows.
 */
#include "tags/frmhbody.h"

#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmHbody::frmHbody(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHbody", QStringLiteral("  Body - Tělo dokumentu"), std::move(document), parent)
{
    m_txtBackground = addText("txtBackground", "BackGround:", "Obrázek na pozadí stránky");
    // The picture button is created by hand so it can sit beside the background text box;
    // setAutoDefault(false) keeps it from becoming the dialog's default button.
    auto *file = new QPushButton(QStringLiteral("..."), this);
    file->setObjectName(QStringLiteral("cmdFile"));
    file->setAutoDefault(false);
    file->setToolTip(QStringLiteral("Vybrat obrázek"));
    file->setAccessibleName(QStringLiteral("Vybrat obrázek pozadí"));
    // Width is the text width of "..." plus 16 pixels of padding.
    file->setFixedWidth(file->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    // The background text box is taken out of the grid and put back at row 0, column 1 so the
    // button can take column 2; this relies on it being the first row added.
    grid()->removeWidget(m_txtBackground);
    grid()->addWidget(m_txtBackground, 0, 1);
    grid()->addWidget(file, 0, 2);
    connect(file, &QPushButton::clicked, this, &frmHbody::chooseBackground);

    // The panel fills its own background, starting from the palette's Base colour, so it looks
    // like an empty page until a colour or image is chosen.
    m_picBody = new QFrame(this);
    m_picBody->setObjectName(QStringLiteral("picBody"));
    m_picBody->setFrameShape(QFrame::Box);
    m_picBody->setAutoFillBackground(true);
    QPalette pal = m_picBody->palette();
    pal.setColor(QPalette::Window, QWidget::palette().color(QPalette::Base));
    m_picBody->setPalette(pal);
    auto *preview = new QVBoxLayout(m_picBody);
    // Each sample label starts in the palette's Text colour; the three link samples are
    // underlined, the plain text sample is not.
    auto label = [this, preview](const char *name, const char *text, bool underline) {
        auto *l = new QLabel(QString::fromUtf8(text), m_picBody);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setUnderline(underline);
        l->setFont(f);
        setTextColor(l, palette().color(QPalette::Text));
        preview->addWidget(l);
        return l;
    };
    m_lblAlink = label("lblAlink", "Alink", true);
    m_lblLink = label("lblLink", "Link", true);
    m_lblVlink = label("lblVlink", "Vlink", true);
    m_lblText = label("lblText", "Text color", false);

    m_txtBgcolor = addText("txtBgcolor", "Bgcolor:", "Barva pozadí stránky");
    // Each colour button updates the preview: Bgcolor repaints the panel, and the other four
    // recolour their matching sample label.
    addColorButton(m_txtBgcolor, "cmdBG", [this](const QColor &c) { setBackgroundColor(c); });
    m_txtAlink = addText("txtAlink", "Alink:", "Barva právě aktivovaného odkazu");
    addColorButton(m_txtAlink, "cmdAl", [this](const QColor &c) { setTextColor(m_lblAlink, c); });
    m_txtLink = addText("txtLink", "Link:", "Barva odkazu");
    addColorButton(m_txtLink, "cmdL", [this](const QColor &c) { setTextColor(m_lblLink, c); });
    m_txtVlink = addText("txtVlink", "Vlink:", "Barva navštíveného odkazu");
    addColorButton(m_txtVlink, "cmdVl", [this](const QColor &c) { setTextColor(m_lblVlink, c); });
    m_txtText = addText("txtText", "Text:", "Barva textu");
    addColorButton(m_txtText, "cmdT", [this](const QColor &c) { setTextColor(m_lblText, c); });
    addWideRow(m_picBody);
    // The background image row and the background colour row are passed together to makeExclusive.
    makeExclusive(m_txtBackground, m_txtBgcolor);
}

void frmHbody::chooseBackground()
{
    // An empty path leaves the panel and the text box unchanged.
    QString path = services().openFileName(imageFileRequest(QStringLiteral("BODY background=url")));
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return; // a picture that cannot be loaded changes nothing
    QPalette pal = m_picBody->palette();
    // A QBrush built from an image tiles it, so a small picture repeats across the whole panel.
    pal.setBrush(QPalette::Window, QBrush(image));
    m_picBody->setPalette(pal);
    // Backslashes become slashes before the path is shown, e.g. C:\img\bg.gif becomes
    // C:/img/bg.gif.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    m_txtBackground->setText(path);
}

void frmHbody::setBackgroundColor(const QColor &color)
{
    // Only the panel's Window brush changes, so a picture chosen earlier is replaced by the plain
    // colour.
    QPalette pal = m_picBody->palette();
    pal.setBrush(QPalette::Window, color);
    m_picBody->setPalette(pal);
}

// WindowText is the role a QLabel paints its text with, so this recolours only the label passed
// in.
void frmHbody::setTextColor(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

BodyFields frmHbody::fields() const
{
    return {m_txtBackground->text(), m_txtBgcolor->text(), m_txtAlink->text(),
            m_txtLink->text(),       m_txtVlink->text(),   m_txtText->text()};
}

TagWrite frmHbody::build(const QString &selection) const
{
    return writeBody(fields(), selection);
}
