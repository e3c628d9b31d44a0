#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QPlainTextEdit;

// Puts a long text into a plain-text box a slice of whole lines per turn of the event loop,
// so a style sheet of megabytes shows at once and the window keeps answering while the rest
// arrives. The box is read-only until the whole text is in; it then has no undo history.
class TextFeed : public QObject
{
    Q_OBJECT

public:
    // A box lays a line out in one go; longer lines than this would stall it for seconds.
    static constexpr qsizetype kLongestLine = 256 * 1024;
    static qsizetype longestLine(const QString &text);

    explicit TextFeed(QPlainTextEdit *box);

    // Replaces the box's text; the first slice is in when this returns.
    void start(QString text);
    bool busy() const { return m_timer.isActive(); }

signals:
    void finished();

private:
    void step();

    QPlainTextEdit *m_box;
    QString m_text;
    qsizetype m_done = 0;
    QTimer m_timer;
};
