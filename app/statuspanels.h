#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;
class QTimer;

// The frame's status bar `sbBar`: eight panels addressed by their 1-based index, as the
// document windows and the panel clicks use them. Date and time panels keep themselves current.
class StatusPanels : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusPanels(QWidget *parent = nullptr);

    static constexpr int kCount = 8;
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    bool isPanelEnabled(int index) const;
    void setPanelEnabled(int index, bool enabled);
    QLabel *panel(int index) const;
    // Key of a panel ("logo", "ccode", "", "", "modified", "filesize", "date", "time").
    static QString panelKey(int index);
    void refreshClock();

signals:
    void PanelClick(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVector<QLabel *> m_panels;
    QTimer *m_clock = nullptr;
};
