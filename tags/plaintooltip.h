#pragma once

#include <QObject>

// Shows a widget's tool tip as plain text. Tag tool tips such as "<B>" would otherwise be
// taken for rich text and show up empty; a doubled "&&" shows as one "&", as the tool
// tips of the toolbar buttons have always shown it.
class PlainToolTip : public QObject
{
    Q_OBJECT
public:
    explicit PlainToolTip(QObject *parent = nullptr);

    static QString displayText(const QString &toolTip);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
