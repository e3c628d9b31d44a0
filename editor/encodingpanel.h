#pragma once

#include <QLabel>

class QMenu;
struct DocumentFormat;

// The status bar's panel naming the active document's encoding and main line end
// ("UTF-8 · LF"); a click opens the encoding commands.
class EncodingPanel : public QLabel
{
    Q_OBJECT

public:
    explicit EncodingPanel(QWidget *parent = nullptr);

    // nullptr: no document window is active.
    void showFormat(const DocumentFormat *format);
    // The menu a click opens.
    QMenu *choices() const { return m_choices; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openChoices();

    QMenu *m_choices;
};
