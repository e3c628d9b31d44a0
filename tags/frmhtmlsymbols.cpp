/*
 * Implements the symbol chart dialog. It places one checkable button for each code from
 * HtmlSymbols::kFirst to kLast at fixed grid positions. Focus on a button shows its character in a
 * large preview, and a double-click appends the code's reference to a collection. A click on the
 * preview appends the reference of the character shown, followed by a space. The collection lives
 * in m_collected, is shown in a scrolling label and is written into the document as one piece by
 * Insert.
 */
#include "tags/frmhtmlsymbols.h"

#include "editor/richtextbox.h"
#include "tags/htmlsymbols.h"
#include "tags/richtexttarget.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Twips of the chart at 15 to the pixel.
constexpr int kButtonPixels = HtmlSymbols::kButtonTwips / 15;
// 975 / 15 gives a preview 65 pixels square.
constexpr int kViewPixels = 975 / 15;
// The dynamic property tags each chart button with its code. This lets eventFilter tell the
// buttons apart from other watched objects and read the code back.
const char kCodeProperty[] = "code";

} // namespace

frmHtmlSymbols::frmHtmlSymbols(TagDialog::DocumentProvider document, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_document(std::move(document))
{
    setObjectName(QStringLiteral("frmHtmlSymbols"));
    setWindowTitle(QStringLiteral("ASCII - HTML symboly..."));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QHBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto *chart = new QFrame(this);
    chart->setObjectName(QStringLiteral("Picture1"));
    // The chart is kColumns buttons wide and 11 button rows tall, and the buttons are positioned
    // absolutely inside it.
    chart->setFixedSize(HtmlSymbols::kColumns * kButtonPixels, 11 * kButtonPixels);
    // White buttons; the one with the focus turns yellow.
    chart->setStyleSheet(QStringLiteral("QPushButton { background: white; color: black; border: 1px solid #a0a0a0;"
                                        " font-family: Arial; font-size: 12pt; padding: 0; }"
                                        "QPushButton:focus { background: yellow; }"
                                        "QPushButton:checked { border: 2px solid black; }"
                                        "QPushButton:disabled { background: white; }"));
    // The exclusive group allows only one button to be checked at a time; the stylesheet's checked
    // border marks it.
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int code = HtmlSymbols::kFirst; code <= HtmlSymbols::kLast; ++code) {
        const QString ch = HtmlSymbols::caption(code);
        // "&" would be read as a mnemonic marker.
        auto *button = new QPushButton(ch == QLatin1String("&") ? QStringLiteral("&&") : ch, chart);
        button->setObjectName(QStringLiteral("obZnak(%1)").arg(code));
        button->setProperty(kCodeProperty, code);
        button->setCheckable(true);
        button->setAutoDefault(false);
        // Undefined codes still get a disabled button, so every code keeps its place in the grid.
        button->setEnabled(HtmlSymbols::defined(code));
        // A screen reader cannot say a no-break space or a soft hyphen by itself.
        const bool invisible = !ch.isEmpty() && (ch.trimmed().isEmpty() || ch.at(0).category() == QChar::Other_Format);
        // An empty caption gets a name with the unused code's number, and an invisible character
        // gets a name with its code. Any other caption is used as the name as it stands.
        button->setAccessibleName(ch.isEmpty()  ? QStringLiteral("nepoužitý kód %1").arg(code)
                                  : invisible ? QStringLiteral("neviditelný znak, kód %1").arg(code)
                                              : ch);
        // Column and row from HtmlSymbols are multiplied by the button size in pixels to place the
        // button.
        button->setGeometry(HtmlSymbols::column(code) * kButtonPixels, HtmlSymbols::row(code) * kButtonPixels,
                            kButtonPixels, kButtonPixels);
        button->installEventFilter(this);
        group->addButton(button);
    }
    outer->addWidget(chart);

    auto *side = new QVBoxLayout;
    // The preview starts with an exclamation mark until a button gets focus.
    m_lblView = new QLabel(QStringLiteral("!"), this);
    m_lblView->setObjectName(QStringLiteral("lblView"));
    m_lblView->setFrameShape(QFrame::Box);
    m_lblView->setAlignment(Qt::AlignCenter);
    m_lblView->setFixedSize(kViewPixels, kViewPixels);
    QFont big(QStringLiteral("Arial"));
    big.setPointSize(36);
    m_lblView->setFont(big);
    m_lblView->setToolTip(QStringLiteral("Klikněte pro přesun do vybraných znaků"));
    m_lblView->setAccessibleName(QStringLiteral("Náhled znaku"));
    // The preview is watched so that a press on it is turned into a collect action.
    m_lblView->installEventFilter(this);
    side->addWidget(m_lblView, 0, Qt::AlignHCenter);
    auto *caption = new QLabel(QStringLiteral("Vybrané znaky:"), this);
    side->addWidget(caption);
    // References have no spaces to wrap at: a long collection scrolls instead of being cut.
    m_scrInsert = new QScrollArea(this);
    QScrollArea *scroll = m_scrInsert;
    scroll->setAccessibleName(QStringLiteral("Vybrané znaky"));
    scroll->setObjectName(QStringLiteral("scrInsert"));
    scroll->setFixedWidth(160);
    scroll->setMinimumHeight(80);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The label is created without a parent; setWidget on the scroll area takes it over.
    m_lblInsert = new QLabel;
    m_lblInsert->setObjectName(QStringLiteral("lblInsert"));
    m_lblInsert->setWordWrap(true);
    m_lblInsert->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Plain text makes references show as typed instead of being read as markup.
    m_lblInsert->setTextFormat(Qt::PlainText);
    m_lblInsert->setAccessibleName(QStringLiteral("Vybrané znaky"));
    scroll->setWidget(m_lblInsert);
    side->addWidget(scroll, 1);
    auto *ok = new QPushButton(QStringLiteral("&Vložit"), this);
    ok->setObjectName(QStringLiteral("cbInsert"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Zrušit"), this);
    cancel->setObjectName(QStringLiteral("cbCancel"));
    cancel->setAutoDefault(false);
    side->addWidget(ok);
    side->addWidget(cancel);
    outer->addLayout(side);
    connect(ok, &QPushButton::clicked, this, &frmHtmlSymbols::insert);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmHtmlSymbols::collected() const
{
    return m_collected;
}

// A press on the preview is consumed, and it adds nothing when referenceOf finds no reference for
// the shown text. Objects without the code property go to the base filter. For buttons, focus
// updates the preview and a double-click appends the reference without a trailing space, and the
// event is still passed to the base filter.
bool frmHtmlSymbols::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lblView) {
        if (event->type() == QEvent::MouseButtonPress) {
            const QString ref = HtmlSymbols::referenceOf(m_lblView->text());
            if (!ref.isEmpty()) {
                m_collected += ref + QLatin1Char(' ');
                showCollected();
            }
            return true;
        }
        return false;
    }
    const QVariant code = watched->property(kCodeProperty);
    if (!code.isValid())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        m_lblView->setText(HtmlSymbols::caption(code.toInt()));
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        m_collected += HtmlSymbols::reference(code.toInt());
        showCollected();
    }
    return QDialog::eventFilter(watched, event);
}

// After the text changes, the label is resized and the scroll area is scrolled to the label's
// bottom-right corner.
void frmHtmlSymbols::showCollected()
{
    m_lblInsert->setText(m_collected);
    // The newest reference is the one to see.
    m_lblInsert->adjustSize();
    m_scrInsert->ensureVisible(m_lblInsert->width(), m_lblInsert->height(), 0, 0);
}

// The collection is written whole, ignoring the selection. The dialog accepts only when a document
// box was found.
void frmHtmlSymbols::insert()
{
    const QPointer<RichTextBox> box = m_document ? m_document() : nullptr;
    if (!box)
        return; // nowhere to write: the collection stays for the next document
    RichTextTarget target(*box);
    insertTag(target, [this](const QString &) { return TagWrite::single(m_collected); });
    accept();
}
