#pragma once

#include <QObject>
#include <QPointer>

class PlainView;
class QTimer;

// What a plain view shows around its caret: the caret's line faintly underlaid, and the
// partner of the bracket or tag at the caret (with the bracket or tag itself). Worked out
// once the events of a caret move are over, and after a pause in typing, so a burst of keys
// costs one look-up.
class CaretHighlights : public QObject
{
    Q_OBJECT

public:
    explicit CaretHighlights(PlainView *view);

    // Works out the highlights now (instead of when the events are over).
    void refresh();

private:
    QPointer<PlainView> m_view;
    static constexpr int kTypingPauseMs = 150;
    QTimer *m_pending = nullptr;
    bool m_edited = false;
};
