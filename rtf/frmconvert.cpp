/*
 * Builds a borderless, always-on-top tool window with the application icon, "Pracuji..." and
 * "Prosím vyčkejte." on the highlight colour, and a navy border. runConversionWithProgress shows
 * it, runs convertRtfToHtml while the event loop waits, and then closes it.
 */
#include "rtf/frmconvert.h"

#include "rtf/rtfconversion.h"

#include "platform/twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace {

// The window has a fixed size in pixels, so its layout stays at the 96 DPI it was drawn for.
constexpr double kLayoutDpi = 96.0;

// Converts at the fixed kLayoutDpi rather than the screen's, so the children keep their places in
// the fixed 367 x 222 window.
QRect twips(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left, kLayoutDpi), Twips::toPixels(top, kLayoutDpi),
                 Twips::toPixels(width, kLayoutDpi), Twips::toPixels(height, kLayoutDpi));
}

} // namespace

frmConvert::frmConvert(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmConvert"));
    // The window appears without taking focus from the window underneath.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(367, 222);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    setPalette(pal);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picConvert"));
    picture->setGeometry(twips(240, 240, 2850, 2850));
    picture->setAlignment(Qt::AlignCenter);
    const QIcon icon = QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_FileDialogContentsView)
                           : QApplication::windowIcon();
    // The icon is drawn at two-thirds of the label's size and centred in it.
    picture->setPixmap(icon.pixmap(picture->size() * 2 / 3));

    auto *working = new QLabel(QStringLiteral("Pracuji..."), this);
    working->setObjectName(QStringLiteral("lblWorking"));
    working->setGeometry(twips(3120, 720, 2295, 735));
    working->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Arial"));
    big.setPointSize(24);
    working->setFont(big);
    QPalette workingPal = working->palette();
    workingPal.setColor(QPalette::WindowText, palette().color(QPalette::Base));
    working->setPalette(workingPal);

    auto *wait = new QLabel(QStringLiteral("Prosím vyčkejte."), this);
    wait->setObjectName(QStringLiteral("lblWait"));
    wait->setGeometry(twips(3120, 1920, 2295, 495));
    wait->setAlignment(Qt::AlignCenter);
    QFont small(QStringLiteral("MS Sans Serif"));
    small.setPointSizeF(9.75);
    small.setBold(true);
    wait->setFont(small);
    QPalette waitPal = wait->palette();
    waitPal.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    wait->setPalette(waitPal);
}

void frmConvert::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    QPen pen(QColor(0x00, 0x00, 0x80));
    pen.setWidth(2);
    p.setPen(pen);
    // The 1-pixel inset keeps the 2-pixel pen inside the widget.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

bool runConversionWithProgress(QWidget *parent, const QString &rtf, QString *html)
{
    // The window lives on the stack, only for the length of this call.
    frmConvert window(parent);
    window.setGeometry(100, 150, 367, 222);
    window.show();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The conversion blocks the event loop, so the window is shown and painted first.
    QCoreApplication::processEvents();
    window.repaint();

    // The screen DPI comes from the parent's screen, else the primary screen, else 96. It is
    // passed to the conversion as twips per pixel.
    QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : kLayoutDpi;
    QString result;
    const bool ok = convertRtfToHtml(rtf, &result, Twips::perPixel(dpi));

    window.repaint();
    QGuiApplication::restoreOverrideCursor();
    QCoreApplication::processEvents();
    window.close();
    // An empty result counts as a failure too. On failure *html is left unchanged, and a null html
    // is allowed.
    if (!ok || result.isEmpty())
        return false;
    if (html)
        *html = result;
    return true;
}
