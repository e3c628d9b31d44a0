#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;
class QTimer;

// The frame's status bar `sbBar`: eight panels, named in the order they stand (their labels
// are sbBarPanel1 to sbBarPanel8). Date and time panels keep themselves current.
class StatusPanels : public QStatusBar
{
    Q_OBJECT

public:
    enum class Panel { Logo = 1, Ccode, Position, Lines, Modified, FileSize, Date, Time };
    Q_ENUM(Panel)
    static constexpr int kCount = 8;

    explicit StatusPanels(QWidget *parent = nullptr);

    QString panelText(Panel panel) const;
    void setPanelText(Panel panel, const QString &text);
    bool isPanelEnabled(Panel panel) const;
    void setPanelEnabled(Panel panel, bool enabled);
    QLabel *label(Panel panel) const;
    void refreshClock();

signals:
    // A left click; the modified panel is clickable only while it is enabled.
    void PanelClick(StatusPanels::Panel panel);
    void PanelDoubleClick(StatusPanels::Panel panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVector<QLabel *> m_panels;
    QTimer *m_clock = nullptr;
};
