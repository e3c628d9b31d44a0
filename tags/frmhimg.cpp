/*
 * Builds the IMG dialog. Choosing an image file through the URL row calls measure(), which only
 * reads the picture's size and fills the height and width boxes. fields() assigns each ImgFields
 * member by name, and build() passes the result with the selection to writeImg.
 */
#include "tags/frmhimg.h"

#include "tags/taglists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLineEdit>

frmHimg::frmHimg(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHimg", QStringLiteral("  Image - Vložení obrázku"), std::move(document), parent)
{
    // A default ImgFields supplies the starting UseMap text.
    const ImgFields defaults;
    m_url = addUrl("Src:", "Adresa obrázku", mainPrefixes(), imageFileRequest(QStringLiteral("IMG src=url")));
    // The callback returns measure()'s result, true only when the picture's size could be read.
    m_url->setFileChosen([this](const QString &path) { return measure(path); });
    m_txtAlt = addText("txtAlt", "Alt:", "Náhradní text obrázku");
    m_cboAlign = addCombo("cboAlign", "Align:", "Zarovnání obrázku",
                          TagLists::of({"", "bottom", "left", "middle", "right", "top"}));
    m_cboBorder = addCombo("cboBorder", "Border:", "Šířka rámečku", TagLists::numbers(0, 10));
    m_txtHeight = addText("txtHeight", "Height:", "Výška obrázku v pixelech");
    m_txtWidth = addText("txtWidth", "Width:", "Šířka obrázku v pixelech");
    m_txtHspace = addText("txtHspace", "HSpace:", "Vodorovná mezera kolem obrázku");
    m_txtVspace = addText("txtVspace", "VSpace:", "Svislá mezera kolem obrázku");
    m_txtUsemap = addText("txtUsemap", "UseMap:", "Jméno obrazové mapy, např. #mapa", defaults.usemap);
    m_cbIsmap = addCheck("cbIsmap", "ISMAP", "Obrázek je mapa zpracovaná serverem");
}

// picImage: the picture is only read to measure it; nothing is shown.
bool frmHimg::measure(const QString &path)
{
    // QImageReader::size() reads the size from the file header where the format supports it,
    // without decoding the image.
    QImageReader reader(path);
    const QSize size = reader.size();
    // An unreadable file or unknown size leaves height and width untouched and returns false.
    if (!size.isValid() || !reader.canRead())
        return false;
    m_txtHeight->setText(QString::number(size.height()));
    m_txtWidth->setText(QString::number(size.width()));
    return true;
}

ImgFields frmHimg::fields() const
{
    // Members are set by name, so unlike the braced returns of the other dialogs this does not
    // depend on ImgFields' declaration order.
    ImgFields f;
    f.prefix = m_url->prefix();
    f.address = m_url->address();
    f.alt = m_txtAlt->text();
    f.align = m_cboAlign->currentText();
    f.border = m_cboBorder->currentText();
    f.height = m_txtHeight->text();
    f.width = m_txtWidth->text();
    f.hspace = m_txtHspace->text();
    f.vspace = m_txtVspace->text();
    f.usemap = m_txtUsemap->text();
    f.ismap = m_cbIsmap->isChecked();
    return f;
}

TagWrite frmHimg::build(const QString &selection) const
{
    return writeImg(fields(), selection);
}
