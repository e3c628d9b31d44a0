/*
 * Implements the HTML colour dialog. Three pictures drawn once (palette, standard colours,
 * spectrum) are watched by one event filter, and the colour under the pointer is read from the
 * picture's own pixels through ColorPicker. Mouse moves go to hover(), which only repaints the
 * small swatch. Button releases go to choose(), which repaints the large swatch and rewrites the
 * hex text. The RGB combos and the system colour dialog also go through choose(). Insert writes
 * the hex text into the provided document and Copy puts it on the clipboard; both then accept, and
 * WA_DeleteOnClose frees the dialog.
 */
#include "tags/frmhtmlcolor.h"

#include "editor/richtextbox.h"
#include "tags/colorpicker.h"
#include "tags/richtexttarget.h"
#include "tags/taglists.h"
#include "tags/urlfield.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The marker is transparent to the mouse so that moves and releases still reach the picture under
// it and its event filter. It starts hidden and stays so until the first pointer event moves it
// onto a cell.
QFrame *marker(QWidget *parent, const char *name, int size, const QString &style)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    f->setStyleSheet(style);
    f->resize(size, size);
    f->hide();
    return f;
}

// The hairline has no size until spectrumMouse gives it geometry. Solid black marks the clicked
// point and dotted white follows the pointer.
QFrame *hairline(QWidget *parent, const char *name, bool dotted)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    f->setStyleSheet(dotted ? QStringLiteral("border: 1px dotted white;") : QStringLiteral("background: black;"));
    f->hide();
    return f;
}

// Auto-fill is required so that the Window colour set by paint() actually shows as the swatch's
// background.
QFrame *swatch(QWidget *parent, const char *name, const QSize &size)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    f->setFixedSize(size);
    return f;
}

// The widget's palette is copied, its Window role changed and the palette set back. This relies on
// the swatch's auto-fill background.
void paint(QFrame *frame, const QColor &color)
{
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, color);
    frame->setPalette(pal);
}

// Mouse tracking lets MouseMove arrive with no button held, which the hover preview needs. The
// fixed size matches the image, so event positions map one to one onto image pixels.
QLabel *picture(QWidget *parent, const char *name, const QImage &image)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(QPixmap::fromImage(image));
    l->setFixedSize(image.size());
    l->setMouseTracking(true);
    return l;
}

} // namespace

frmHtmlColor::frmHtmlColor(TagDialog::DocumentProvider document, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_document(std::move(document))
{
    setObjectName(QStringLiteral("frmHtmlColor"));
    setWindowTitle(QStringLiteral("HTML barvy..."));
    // Delete-on-close frees the dialog and its filters after Insert, Copy or Cancel.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QHBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // The pictures are drawn once; picking reads their pixels.
    m_picPal = picture(this, "picPal", ColorPicker::paletteImage());
    m_picPal->setToolTip(QStringLiteral("Paleta 216 barev webu"));
    // Integer division gives 250 / 15 = 16 and 260 / 15 = 17, so the solid chosen-cell marker is
    // one pixel larger than the dotted hover marker.
    m_shpTpal = marker(m_picPal, "shpTpal", 250 / 15, QStringLiteral("border: 1px dotted black;"));
    m_shpPal = marker(m_picPal, "shpPal", 260 / 15, QStringLiteral("border: 2px solid black;"));
    // Installing the filter routes the picture's mouse events to eventFilter, which dispatches to
    // paletteMouse.
    m_picPal->installEventFilter(this);
    outer->addWidget(m_picPal, 0, Qt::AlignTop);

    auto *right = new QVBoxLayout;
    auto *standardLabel = new QLabel(QStringLiteral("Standardní barvy:"), this);
    right->addWidget(standardLabel);
    m_pStan = picture(this, "pStan", ColorPicker::standardImage());
    m_pStan->setToolTip(QStringLiteral("16 standardních barev"));
    m_shpTmp = marker(m_pStan, "shpTmp", ColorPicker::kStandardCell, QStringLiteral("border: 1px dotted black;"));
    m_shpMov = marker(m_pStan, "shpMov", ColorPicker::kStandardCell, QStringLiteral("border: 2px solid #ff8080;"));
    m_pStan->installEventFilter(this);
    right->addWidget(m_pStan);

    m_picCol = picture(this, "picCol", ColorPicker::spectrumImage());
    m_picCol->setCursor(Qt::CrossCursor);
    m_picCol->setToolTip(QStringLiteral("Spektrum barev"));
    // The solid pair of lines marks the clicked point and the dotted pair tracks the pointer.
    m_lX = hairline(m_picCol, "lX", false);
    m_lY = hairline(m_picCol, "lY", false);
    m_lX2 = hairline(m_picCol, "lX2", true);
    m_lY2 = hairline(m_picCol, "lY2", true);
    m_picCol->installEventFilter(this);
    right->addWidget(m_picCol);

    auto *previews = new QHBoxLayout;
    m_picRgb = swatch(this, "picRgb", QSize(60, 40));
    m_picRgb->setAccessibleName(QStringLiteral("Vybraná barva"));
    m_picRgbView = swatch(this, "picRgbView", QSize(30, 40));
    m_picRgbView->setAccessibleName(QStringLiteral("Barva pod ukazatelem"));
    previews->addWidget(m_picRgb);
    previews->addWidget(m_picRgbView);
    previews->addStretch(1);
    right->addLayout(previews);

    auto *hexRow = new QHBoxLayout;
    // The hex text starts at white, in line with the white swatches painted below and the combos
    // set to 255.
    m_txtHex = new QLineEdit(QStringLiteral("#FFFFFF"), this);
    m_txtHex->setObjectName(QStringLiteral("txtHex"));
    m_txtHex->setAccessibleName(QStringLiteral("Kód barvy"));
    m_txtHex->setToolTip(QStringLiteral("Kód barvy ve tvaru #RRGGBB"));
    auto *cmdRGB = new QPushButton(QStringLiteral("..."), this);
    cmdRGB->setObjectName(QStringLiteral("cmdRGB"));
    cmdRGB->setAutoDefault(false);
    cmdRGB->setToolTip(QStringLiteral("Vybrat barvu"));
    cmdRGB->setAccessibleName(QStringLiteral("Vybrat barvu"));
    hexRow->addWidget(m_txtHex);
    hexRow->addWidget(cmdRGB);
    right->addLayout(hexRow);

    auto *rgb = new QGroupBox(QStringLiteral("RGB:"), this);
    auto *rgbGrid = new QGridLayout(rgb);
    const QStringList levels = TagLists::numbers(0, 255);
    int row = 0;
    // Each tuple holds the object name, the label text and the address of the member that receives
    // the new combo.
    for (auto [name, label, box] : {std::tuple{"cboR", "Červená:", &m_cboR}, std::tuple{"cboG", "Zelená:", &m_cboG},
                                    std::tuple{"cboB", "Modrá:", &m_cboB}}) {
        QComboBox *combo = newDialogCombo(rgb, levels);
        combo->setObjectName(QString::fromLatin1(name));
        // Every channel starts at 255, so the combos agree with the initial white.
        combo->setEditText(QStringLiteral("255"));
        combo->setMinimumContentsLength(4);
        auto *l = new QLabel(QString::fromUtf8(label), rgb);
        l->setBuddy(combo);
        // The accessible name is the label text without its trailing colon.
        combo->setAccessibleName(l->text().chopped(1));
        rgbGrid->addWidget(l, row, 0);
        rgbGrid->addWidget(combo, row, 1);
        // activated is emitted for the user's choice of an item, and it recomputes the colour from
        // all three combos at once.
        connect(combo, &QComboBox::activated, this, &frmHtmlColor::RgbColors);
        *box = combo;
        ++row;
    }
    right->addWidget(rgb);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("&Vložit"), this);
    ok->setObjectName(QStringLiteral("cbInsert"));
    // Only Insert is a default button, so pressing Enter inserts rather than copying or
    // cancelling.
    ok->setDefault(true);
    auto *copyButton = new QPushButton(QStringLiteral("&Kopírovat"), this);
    copyButton->setObjectName(QStringLiteral("cbCopy"));
    copyButton->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("&Zrušit"), this);
    cancel->setObjectName(QStringLiteral("cbCancel"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(copyButton);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    outer->addLayout(right);

    paint(m_picRgb, Qt::white);
    paint(m_picRgbView, Qt::white);
    connect(ok, &QPushButton::clicked, this, &frmHtmlColor::insert);
    connect(copyButton, &QPushButton::clicked, this, &frmHtmlColor::copy);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The colour dialog opens on the large swatch's current colour. An empty optional, for example
    // after cancelling, leaves the current choice untouched.
    connect(cmdRGB, &QPushButton::clicked, this, [this] {
        if (const std::optional<QColor> c = services().chooseColor(m_picRgb->palette().color(QPalette::Window)))
            choose(*c);
    });
}

void frmHtmlColor::choose(const QColor &color)
{
    paint(m_picRgb, color);
    m_txtHex->setText(ColorPicker::html(color));
}

void frmHtmlColor::hover(const QColor &color)
{
    paint(m_picRgbView, color);
}

// The current text of each combo is read on every call, so a change to one channel is combined
// with the other two as they stand.
void frmHtmlColor::RgbColors()
{
    choose(ColorPicker::rgbColors(m_cboR->currentText(), m_cboG->currentText(), m_cboB->currentText()));
}

// The colour is read at the pointer's pixel for every event. Moves place the dotted marker on the
// cell corner given by cellStart and preview the colour. A release places the solid marker and
// chooses the colour. Returning false lets the label handle the event as well.
bool frmHtmlColor::paletteMouse(QEvent *event)
{
    const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
    const int cell = ColorPicker::kPaletteCell;
    const QColor color = ColorPicker::colorAt(ColorPicker::paletteImage(), p.x(), p.y());
    if (event->type() == QEvent::MouseMove) {
        m_shpTpal->move(ColorPicker::cellStart(p.x(), cell), ColorPicker::cellStart(p.y(), cell));
        m_shpTpal->show();
        hover(color);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_shpPal->move(ColorPicker::cellStart(p.x(), cell), ColorPicker::cellStart(p.y(), cell));
        m_shpPal->show();
        choose(color);
    }
    return false;
}

// eventFilter passes only moves and releases, so any event that is not a move is treated here as a
// release.
bool frmHtmlColor::standardMouse(QEvent *event)
{
    const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
    const int cell = ColorPicker::kStandardCell;
    const QColor color = ColorPicker::colorAt(ColorPicker::standardImage(), p.x(), p.y());
    QFrame *shape = event->type() == QEvent::MouseMove ? m_shpTmp : m_shpMov;
    shape->move(ColorPicker::cellStart(p.x(), cell), ColorPicker::cellStart(p.y(), cell));
    shape->show();
    if (event->type() == QEvent::MouseMove)
        hover(color);
    else
        choose(color);
    return false;
}

// Two one-pixel lines, one across the full width and one the full height, cross at the pointer.
// Because the move pair and the release pair are separate frames, the clicked cross stays visible
// while the dotted cross follows the mouse.
bool frmHtmlColor::spectrumMouse(QEvent *event)
{
    const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
    const QColor color = ColorPicker::colorAt(ColorPicker::spectrumImage(), p.x(), p.y());
    const bool move = event->type() == QEvent::MouseMove;
    QFrame *x = move ? m_lX2 : m_lX;
    QFrame *y = move ? m_lY2 : m_lY;
    x->setGeometry(0, p.y(), m_picCol->width(), 1);
    y->setGeometry(p.x(), 0, 1, m_picCol->height());
    x->show();
    y->show();
    if (move)
        hover(color);
    else
        choose(color);
    return false;
}

// Presses are never forwarded, so a choice is made on release. Events of other types, and events
// for other objects, go to the base filter.
bool frmHtmlColor::eventFilter(QObject *watched, QEvent *event)
{
    const bool mouse = event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease;
    if (mouse && watched == m_picPal)
        return paletteMouse(event);
    if (mouse && watched == m_pStan)
        return standardMouse(event);
    if (mouse && watched == m_picCol)
        return spectrumMouse(event);
    return QDialog::eventFilter(watched, event);
}

// The provider may be empty or may return no box, and QPointer also reads as null if the box has
// been destroyed. In those cases nothing is written, but the dialog still accepts and closes. The
// text is captured by value and the selection argument is ignored.
void frmHtmlColor::insert()
{
    if (const QPointer<RichTextBox> box = m_document ? m_document() : nullptr) {
        RichTextTarget target(*box);
        const QString text = m_txtHex->text();
        insertTag(target, [text](const QString &) { return TagWrite::single(text); });
    }
    accept();
}

// Like Insert, Copy closes the dialog after it acts.
void frmHtmlColor::copy()
{
    services().setClipboardText(m_txtHex->text());
    accept();
}
