/*
 * Shows a print preview dialog with a toolbar (close, print, zoom, page buttons, a scale combo and
 * a page combo), a framed view that holds one label per zoom level, and two scroll bars. open()
 * takes ownership of a DocumentPagination and lays it out, with a progress window for long
 * documents. It then fills both combos with their signals blocked and draws page 1 at the last
 * zoom level. The zoom and page buttons only move the combo selections, and the combos'
 * currentIndexChanged handlers do the page turn or zoom change. Each level's label remembers in
 * m_drawnPage which page it last holds, so coming back to a level on the same page skips the
 * redraw.
 */
#include "print/frmprintview.h"

#include "platform/services.h"
#include "print/printericon.h"
#include "print/printsettings.h"
#include "print/zoompictures.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

#include <cmath>

namespace {

// One toolbar button. The key becomes the action's object name "tbarPrint_<key>", which changePage
// and setZoomButtons look up with findChild. The tooltip is UTF-8, and a null shortcut leaves the
// action without one.
struct ButtonRow
{
    const char *key;
    const char *tooltip;
    QStyle::StandardPixmap icon; // SP_CustomBase: the printer
    const char *shortcut;
};

// buildToolbar picks rows by index, so the order here must stay: 0 close, 1 print, 2 zoom in, 3
// zoom out, 4 previous, 5 next.
const ButtonRow kButtons[] = {
    {"close", "Konec", QStyle::SP_DialogCloseButton, nullptr},
    {"print", "Tisk dokumentu", QStyle::SP_CustomBase, "Ctrl+P"},
    {"zoomin", "Přiblížit", QStyle::SP_ArrowUp, "Ctrl++"},
    {"zoomout", "Vzdálit", QStyle::SP_ArrowDown, "Ctrl+-"},
    {"previous", "Předchozí stránku", QStyle::SP_ArrowBack, "PgUp"},
    {"next", "Následující stránku", QStyle::SP_ArrowForward, "PgDown"},
};

// The designed places, in twips.
constexpr int kWidth = 9450;
constexpr int kHeight = 6780;
constexpr int kToolbarHeight = 390;
constexpr int kViewTop = 420;
constexpr int kViewWidth = 9120;
constexpr int kViewHeight = 6045;
// Scroll bar thickness. The horizontal bar spans kViewWidth + kBar so that it runs on under the
// vertical one.
constexpr int kBar = 255;

// Pages laid out before a progress window is worth showing.
constexpr int kQuietBlocks = 20000;

} // namespace

// The size is fixed in twips and converted at the screen's DPI. At 96 DPI, 9450 x 6780 twips
// becomes 630 x 452 pixels.
frmPrintView::frmPrintView(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintView"));
    setWindowTitle(QStringLiteral("Náhled tisku..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    setBackgroundRole(QPalette::Highlight);
    setAutoFillBackground(true);
    setFixedSize(toPixels(kWidth), toPixels(kHeight));

    buildToolbar();

    m_PicZ = new QFrame(this);
    m_PicZ->setObjectName(QStringLiteral("PicZ"));
    m_PicZ->setFrameShape(QFrame::Box);
    m_PicZ->setAutoFillBackground(true);
    QPalette viewPalette = m_PicZ->palette();
    viewPalette.setColor(QPalette::Window, QColor(0xFF, 0xE0, 0xC0));
    m_PicZ->setPalette(viewPalette);
    m_PicZ->setGeometry(0, toPixels(kViewTop), toPixels(kViewWidth), toPixels(kViewHeight));
    m_PicZ->setAccessibleName(QStringLiteral("Stránka"));
    // Every level gets its own label, stored at index level - 1, and all start hidden. ShowZoom
    // later shows just the current level's label.
    for (int level = 1; level <= ZoomPictures::kLevels; ++level) {
        auto *pic = new QLabel(m_PicZ);
        pic->setObjectName(QStringLiteral("Pic%1").arg(level));
        pic->setFrameShape(QFrame::Box);
        pic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pic->hide();
        m_pics[level - 1] = pic;
    }

    m_VScroll1 = new QScrollBar(Qt::Vertical, this);
    m_VScroll1->setObjectName(QStringLiteral("VScroll1"));
    m_VScroll1->setGeometry(toPixels(kViewWidth) + 1, toPixels(kViewTop), toPixels(kBar),
                            toPixels(kViewHeight));
    m_HScroll1 = new QScrollBar(Qt::Horizontal, this);
    m_HScroll1->setObjectName(QStringLiteral("HScroll1"));
    m_HScroll1->setGeometry(0, toPixels(kViewTop + kViewHeight), toPixels(kViewWidth + kBar),
                            toPixels(kBar));
    // setScrollBars replaces the maximum once a document is open. Both bars stay hidden until the
    // picture is larger than the frame.
    for (QScrollBar *bar : {m_VScroll1, m_HScroll1}) {
        bar->setRange(0, 500);
        bar->setSingleStep(20);
        bar->setPageStep(20);
        bar->hide();
    }
    m_VScroll1->setAccessibleName(QStringLiteral("Posun svisle"));
    m_HScroll1->setAccessibleName(QStringLiteral("Posun vodorovně"));
    // Scrolling moves the current label by minus the value inside the frame. A value of 100 puts
    // the picture's row 100 at the frame's top edge.
    connect(m_VScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        QLabel *pic = picture(m_zoomLevel);
        pic->move(pic->x(), -value);
    });
    connect(m_HScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        QLabel *pic = picture(m_zoomLevel);
        pic->move(-value, pic->y());
    });
}

frmPrintView::~frmPrintView() = default;

// A twip is 1/1440 inch. At 96 DPI, 855 twips is 855 * 96 / 1440 = 57 pixels.
int frmPrintView::toPixels(int twips) const
{
    return int(std::lround(twips * logicalDpiX() / 1440.0));
}

void frmPrintView::buildToolbar()
{
    m_tbarPrint = new QToolBar(this);
    m_tbarPrint->setObjectName(QStringLiteral("tbarPrint"));
    m_tbarPrint->setGeometry(0, 0, toPixels(kWidth), toPixels(kToolbarHeight));
    m_tbarPrint->setIconSize(QSize(16, 16));
    m_tbarPrint->setAutoFillBackground(true);

    const auto addButton = [this](const ButtonRow &row) {
        const QIcon icon = row.icon == QStyle::SP_CustomBase ? printerIcon() : style()->standardIcon(row.icon);
        QAction *a = m_tbarPrint->addAction(icon, QString::fromUtf8(row.tooltip));
        a->setObjectName(QStringLiteral("tbarPrint_") + QLatin1String(row.key));
        a->setData(QLatin1String(row.key));
        a->setToolTip(QString::fromUtf8(row.tooltip));
        if (row.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        return a;
    };
    // Close rejects the dialog. Print sets PrintRequested in the program-wide settings before
    // accepting; open() clears the flag each time.
    connect(addButton(kButtons[0]), &QAction::triggered, this, &QDialog::reject);
    connect(addButton(kButtons[1]), &QAction::triggered, this, [this] {
        printSettings().PrintRequested = true;
        accept();
    });
    m_tbarPrint->addSeparator();
    // These actions only change the combo selection. onScaleSelected and onPageSelected then do
    // the work, so buttons, shortcuts and the combo all take one path.
    connect(addButton(kButtons[2]), &QAction::triggered, this, &frmPrintView::ZoomIn);
    connect(addButton(kButtons[3]), &QAction::triggered, this, &frmPrintView::ZoomOut);

    m_cboScale = new QComboBox;
    m_cboScale->setObjectName(QStringLiteral("cboScale"));
    m_cboScale->setAccessibleName(QStringLiteral("Měřítko"));
    m_cboScale->setFixedWidth(toPixels(855));
    m_tbarPrint->addWidget(m_cboScale);
    m_tbarPrint->addSeparator();

    connect(addButton(kButtons[4]), &QAction::triggered, this, &frmPrintView::PreviousPage);
    connect(addButton(kButtons[5]), &QAction::triggered, this, &frmPrintView::NextPage);

    m_cboPageNo = new QComboBox;
    m_cboPageNo->setObjectName(QStringLiteral("cboPageNo"));
    m_cboPageNo->setAccessibleName(QStringLiteral("Stránka"));
    m_cboPageNo->setFixedWidth(toPixels(855));
    m_tbarPrint->addWidget(m_cboPageNo);

    // The total-pages panel has a fixed size. The caption gets stretch 1, which pushes the boxed
    // count to the right edge.
    auto *panel = new QWidget;
    panel->setFixedSize(toPixels(3495), toPixels(375));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Celkový počet stránek:"));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblTotalPages = new QLabel;
    m_lblTotalPages->setObjectName(QStringLiteral("lblTotalPages"));
    m_lblTotalPages->setFrameShape(QFrame::Box);
    m_lblTotalPages->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblTotalPages->setMinimumWidth(toPixels(615));
    // No accessible name of its own: a screen reader reads the number, the caption labels it.
    caption->setBuddy(m_lblTotalPages);
    row->addWidget(caption, 1);
    row->addWidget(m_lblTotalPages);
    m_tbarPrint->addWidget(panel);

    // The combos are connected here, but open() fills them under QSignalBlocker, so filling them
    // never starts a page turn or a redraw.
    connect(m_cboPageNo, &QComboBox::currentIndexChanged, this, &frmPrintView::onPageSelected);
    connect(m_cboScale, &QComboBox::currentIndexChanged, this, &frmPrintView::onScaleSelected);
}

// Returns null only for a level outside 1..kLevels. Every level's label exists from construction
// onward.
QLabel *frmPrintView::picture(int level) const
{
    return level >= 1 && level <= ZoomPictures::kLevels ? m_pics[level - 1] : nullptr;
}

bool frmPrintView::open(std::unique_ptr<DocumentPagination> pagination)
{
    // A null pagination returns before the cursor or any state changes.
    if (!pagination)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printSettings().PrintRequested = false;
    m_pagination = std::move(pagination);
    // While m_ready is false, changePage and onScaleSelected ignore the events that the layout
    // progress pumps.
    m_ready = false;

    // Converts printable() to inches by dividing by dpi(). For example, a width of 4800 at 600 is
    // 8 inches, which ZoomPictures makes 768 pixels at 96 DPI.
    const QSizeF printable = m_pagination->printable() / m_pagination->dpi();
    m_pageSize = ZoomPictures::pageSize(printable, logicalDpiX());
    for (int level = 1; level <= ZoomPictures::kLevels; ++level) {
        m_pics[level - 1]->resize(ZoomPictures::levelSize(m_pageSize, level));
        // Pages start at 1, so 0 marks each level as not yet drawn and forces CopyToZoom to draw
        // it.
        m_drawnPage[level - 1] = 0;
    }

    // A long document takes a while to lay out: say how far it has got.
    std::unique_ptr<QProgressDialog> progress;
    // Totals below kQuietBlocks show nothing. The progress window is created on the first larger
    // report and waits 300 ms before it appears. processEvents keeps the window painting during
    // layout, and the dialog is destroyed right after layout.
    m_pagination->layout([&](int done, int total) {
        if (total < kQuietBlocks)
            return;
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(QStringLiteral("Připravuji stránky..."),
                                                         QString(), 0, total, this);
            progress->setObjectName(QStringLiteral("prgLayout"));
            progress->setWindowTitle(Services::defaultTitle());
            progress->setMinimumDuration(300);
        }
        progress->setValue(done);
        QCoreApplication::processEvents();
    });
    progress.reset();

    m_totalPages = m_pagination->pageCount();
    m_lblTotalPages->setText(QString::number(m_totalPages));
    {
        const QSignalBlocker block(m_cboPageNo);
        m_cboPageNo->clear();
        QStringList numbers;
        numbers.reserve(m_totalPages);
        for (int i = 1; i <= m_totalPages; ++i)
            numbers << QString::number(i);
        m_cboPageNo->addItems(numbers);
        m_cboPageNo->setCurrentIndex(0);
    }
    {
        const QSignalBlocker block(m_cboScale);
        m_cboScale->clear();
        for (int level = 1; level <= ZoomPictures::kLevels; ++level)
            m_cboScale->addItem(QLatin1String(ZoomPictures::levelCaption(level)));
        // Index kLevels - 1 selects level 5, the "25" caption. m_zoomLevel is set by hand below
        // because the blocked signal does not reach onScaleSelected.
        m_cboScale->setCurrentIndex(ZoomPictures::kLevels - 1);
    }
    m_zoomLevel = ZoomPictures::kLevels;
    m_HideFlag = false;
    m_ready = true;
    // The result of drawing page 1 becomes open()'s result. It is false when the picture could not
    // be made.
    const bool shown = changePage(1);
    setZoomButtons();
    setScrollBars();
    QApplication::restoreOverrideCursor();
    return shown;
}

bool frmPrintView::CopyToZoom(int level)
{
    QLabel *pic = picture(level);
    if (!pic)
        return false;
    // A cached picture of the same page is reused without drawing.
    if (m_drawnPage[level - 1] == m_page)
        return true;
    const QSize size = ZoomPictures::levelSize(m_pageSize, level);
    QImage image(size, QImage::Format_RGB32);
    // levelSize gives an empty size for a zero-sized page, and a huge size can leave the image
    // null. Either case shows the error and returns false.
    if (image.isNull() || size.isEmpty()) {
        services().message(QStringLiteral("Chyba nastala ve velikosti obrázku. Nemůže pokračovat!"));
        return false;
    }
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Scales the painter so drawPage works in the pagination's own units. A 192-pixel-wide
        // picture of a 4800-unit-wide page gives a factor of 0.04.
        painter.scale(size.width() / m_pagination->printable().width(),
                      size.height() / m_pagination->printable().height());
        m_pagination->drawPage(painter, m_page);
    }
    pic->setPixmap(QPixmap::fromImage(image));
    pic->resize(size);
    // Recording the page only after a successful draw keeps a failed draw from being cached.
    m_drawnPage[level - 1] = m_page;
    return true;
}

void frmPrintView::ShowZoom()
{
    for (int level = 1; level <= ZoomPictures::kLevels; ++level)
        m_pics[level - 1]->setVisible(!m_HideFlag && level == m_zoomLevel);
}

bool frmPrintView::changePage(int page)
{
    if (!m_ready)
        return false;
    m_page = std::clamp(page, 1, m_totalPages);
    // Finds the actions by the object names that buildToolbar gave them.
    QAction *previous = findChild<QAction *>(QStringLiteral("tbarPrint_previous"));
    QAction *next = findChild<QAction *>(QStringLiteral("tbarPrint_next"));
    previous->setEnabled(m_totalPages > 1 && m_page > 1);
    next->setEnabled(m_totalPages > 1 && m_page < m_totalPages);
    // Only the level on the screen is drawn now; the others when the zoom reaches them.
    const bool drawn = CopyToZoom(m_zoomLevel);
    if (drawn) {
        m_HideFlag = false;
        ShowZoom();
    }
    return drawn;
}

void frmPrintView::onPageSelected(int index)
{
    // The combo reports -1 when it is cleared, and that value is ignored.
    if (index >= 0)
        changePage(index + 1);
}

void frmPrintView::PreviousPage()
{
    // Index m_page - 2 is the page before the current one. For example, page 3 selects index 1,
    // and onPageSelected then calls changePage(2).
    if (m_totalPages > 1 && m_page > 1)
        m_cboPageNo->setCurrentIndex(m_page - 2);
}

void frmPrintView::NextPage()
{
    if (m_totalPages > 1 && m_page < m_totalPages)
        m_cboPageNo->setCurrentIndex(m_page);
}

void frmPrintView::onScaleSelected(int index)
{
    // Combo index 0 is level 1, the "150" caption. The zoom buttons are updated even when the draw
    // below fails.
    const int level = index + 1;
    if (!m_ready || level < 1 || level > ZoomPictures::kLevels)
        return;
    m_zoomLevel = level;
    setZoomButtons();
    if (!CopyToZoom(level))
        return;
    ShowZoom();
    setScrollBars();
    // A new level starts at its top-left corner, with both scroll values and the label position
    // set back to 0.
    m_HScroll1->setValue(0);
    m_VScroll1->setValue(0);
    picture(level)->move(0, 0);
}

void frmPrintView::ZoomIn()
{
    // A lower level number is a larger picture. Level 3 selects index 1, which is level 2 ("100").
    if (m_zoomLevel > 1)
        m_cboScale->setCurrentIndex(m_zoomLevel - 2);
}

void frmPrintView::ZoomOut()
{
    if (m_zoomLevel < ZoomPictures::kLevels)
        m_cboScale->setCurrentIndex(m_zoomLevel);
}

void frmPrintView::setZoomButtons()
{
    findChild<QAction *>(QStringLiteral("tbarPrint_zoomin"))->setEnabled(m_zoomLevel > 1);
    findChild<QAction *>(QStringLiteral("tbarPrint_zoomout"))->setEnabled(m_zoomLevel < ZoomPictures::kLevels);
}

// Each maximum is the picture's excess over the frame plus 17 pixels, with a floor of 0. At 96 DPI
// the frame is 608 x 403, so a 1056-pixel-tall picture gives 1056 - 403 + 17 = 670.
void frmPrintView::setScrollBars()
{
    const QSize pic = ZoomPictures::levelSize(m_pageSize, m_zoomLevel);
    const QSize view = m_PicZ->size();
    m_VScroll1->setMaximum(std::max(0, pic.height() - view.height() + 17));
    m_HScroll1->setMaximum(std::max(0, pic.width() - view.width() + 17));
    m_VScroll1->setVisible(pic.height() > view.height());
    m_HScroll1->setVisible(pic.width() > view.width());
}

void frmPrintView::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Before open() there is no page size to measure.
    if (m_ready)
        setScrollBars();
}
