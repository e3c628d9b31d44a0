#include "app/statuspanels.h"

#include "settings/webaddress.h"
#include "editor/documenttexts.h"
#include "platform/services.h"

#include <QEvent>

#include <algorithm>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>

namespace {

struct PanelRow
{
    const char *text;
    const char *toolTip; // nullptr: the maker's address line
    int minimumWidth;
    const char *widest;  // the longest text the panel usually shows, so it is never cut
};

// In the order of StatusPanels::Panel.
const PanelRow kPanels[StatusPanels::kCount] = {
    {"LW", nullptr, 24, "LW"},
    {"", "Obarvování zdrojového kódu", 24, "JavaScript"},
    {" Řádek: 0 / Znak: 0 / Výběr: 0", "", 220, " Řádek: 0 / Znak: 0 / Výběr: 0 "},
    {"0 řádků", "Všechny řádky v dokumentu", 90, " 99999 řádků"},
    {" Upraveno", "", 80, " Upraveno"},
    {" 0 kB", "Velikost souboru - klikněte na mě", 80, " 99999.99 kB"},
    {"", "Datum - klikněte na mě", 80, "29.12.2099"},
    {"", "Čas - klikněte na mě", 70, "23:59:59"},
};

int indexOf(StatusPanels::Panel panel)
{
    return int(panel) - 1;
}

// Holds one panel. A label's new text asks its parent's layout to run again, and a status bar
// then repaints itself and every panel (and the frame under them) at every key; in a slot of
// its own the label repaints only itself. The slot is as wide as the label's minimum.
class PanelSlot : public QWidget
{
public:
    PanelSlot(QLabel *label, QWidget *parent) : QWidget(parent), m_label(label)
    {
        label->setParent(this);
    }
    QSize sizeHint() const override { return {m_label->minimumWidth(), m_label->sizeHint().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *) override { m_label->setGeometry(rect()); }

private:
    QLabel *m_label;
};

} // namespace

StatusPanels::StatusPanels(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("sbBar"));
    setSizeGripEnabled(true);
    for (int i = 0; i < kCount; ++i) {
        const PanelRow &row = kPanels[i];
        auto *label = new QLabel(QString::fromUtf8(row.text), this);
        label->setObjectName(QStringLiteral("sbBarPanel%1").arg(i + 1));
        label->setToolTip(row.toolTip ? QString::fromUtf8(row.toolTip)
                                       : WebAddress::site() + QStringLiteral(" - klikněte na mě"));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setText(QString::fromUtf8(row.widest));
        label->setMinimumWidth(std::max(row.minimumWidth, label->sizeHint().width()));
        label->setText(QString::fromUtf8(row.text));
        label->installEventFilter(this);
        addPermanentWidget(new PanelSlot(label, this), i == indexOf(Panel::Position) ? 1 : 0);
        m_panels << label;
    }
    setPanelEnabled(Panel::Modified, false);
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &StatusPanels::refreshClock);
    m_clock->start();
    refreshClock();
}

QLabel *StatusPanels::label(Panel panel) const
{
    return m_panels.at(indexOf(panel));
}

QString StatusPanels::panelText(Panel panel) const
{
    return label(panel)->text();
}

void StatusPanels::setPanelText(Panel panel, const QString &text)
{
    QLabel *shown = label(panel);
    shown->setText(text);
    // A text longer than the panel was made for widens it rather than being cut.
    if (shown->sizeHint().width() > shown->minimumWidth()) {
        shown->setMinimumWidth(shown->sizeHint().width());
        shown->parentWidget()->updateGeometry();
    }
}

bool StatusPanels::isPanelEnabled(Panel panel) const
{
    return label(panel)->isEnabled();
}

void StatusPanels::setPanelEnabled(Panel panel, bool enabled)
{
    label(panel)->setEnabled(enabled);
}

void StatusPanels::refreshClock()
{
    const QDateTime now = services().now();
    setPanelText(Panel::Date, DocumentTexts::dateText(now.date()));
    setPanelText(Panel::Time, DocumentTexts::timeText(now.time()));
}

bool StatusPanels::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const int index = m_panels.indexOf(qobject_cast<QLabel *>(watched));
        // A disabled panel gets no mouse events, so the modified panel clicks only while enabled.
        if (index >= 0 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit PanelClick(Panel(index + 1));
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        const int index = m_panels.indexOf(qobject_cast<QLabel *>(watched));
        if (index >= 0 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit PanelDoubleClick(Panel(index + 1));
    }
    return QStatusBar::eventFilter(watched, event);
}
