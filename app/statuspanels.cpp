#include "app/statuspanels.h"

#include "app/webaddress.h"
#include "editor/documenttexts.h"
#include "platform/services.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>

namespace {

struct PanelRow
{
    const char *key;
    const char *text;
    const char *toolTip; // nullptr: the maker's address line
    int minimumWidth;
};

const PanelRow kPanels[StatusPanels::kCount] = {
    {"logo", "", nullptr, 24},
    {"ccode", "", "Obarvování zdrojového kódu", 24},
    {"", " Řádek: 0 / Znak: 0 / Výběr: 0", "", 220},
    {"", "0 řádků", "Všechny řádky v dokumentu", 90},
    {"modified", " Upraveno", "", 80},
    {"filesize", " 0 kB", "Velikost souboru - klikněte na mě", 80},
    {"date", "", "Datum - klikněte na mě", 80},
    {"time", "", "Čas - klikněte na mě", 70},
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
        label->setMinimumWidth(row.minimumWidth);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->installEventFilter(this);
        if (i == 0)
            label->setText(QStringLiteral("LW"));
        addPermanentWidget(label, i == 2 ? 1 : 0);
        m_panels << label;
    }
    setPanelEnabled(5, false);
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &StatusPanels::refreshClock);
    m_clock->start();
    refreshClock();
}

QString StatusPanels::panelKey(int index)
{
    if (index < 1 || index > kCount)
        return {};
    return QString::fromLatin1(kPanels[index - 1].key);
}

QLabel *StatusPanels::panel(int index) const
{
    return (index >= 1 && index <= kCount) ? m_panels.at(index - 1) : nullptr;
}

QString StatusPanels::panelText(int index) const
{
    QLabel *p = panel(index);
    return p ? p->text() : QString();
}

void StatusPanels::setPanelText(int index, const QString &text)
{
    if (QLabel *p = panel(index))
        p->setText(text);
}

bool StatusPanels::isPanelEnabled(int index) const
{
    QLabel *p = panel(index);
    return p && p->isEnabled();
}

void StatusPanels::setPanelEnabled(int index, bool enabled)
{
    if (QLabel *p = panel(index))
        p->setEnabled(enabled);
}

void StatusPanels::refreshClock()
{
    const QDateTime now = services().now();
    setPanelText(7, DocumentTexts::dateText(now.date()));
    setPanelText(8, DocumentTexts::timeText(now.time()));
}

bool StatusPanels::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const int index = m_panels.indexOf(qobject_cast<QLabel *>(watched)) + 1;
        // A disabled panel gets no mouse events, so the modified panel clicks only while enabled.
        if (index > 0 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit PanelClick(panelKey(index));
    }
    return QStatusBar::eventFilter(watched, event);
}
