#pragma once

#include <QObject>
#include <QTimer>

#include <deque>

class PlainView;

// Every key repaints the whole view (the text's width changes), and Qt shapes each line on
// screen again for every paint: the coloured lines of a page cost more to shape than to
// draw. The lines on screen keep their glyphs instead; the most recent kKept of them stay,
// and older ones are laid out once more without glyphs to give their memory back.
class ScreenGlyphs : public QObject
{
public:
    static constexpr size_t kKept = 2000;

    explicit ScreenGlyphs(PlainView *view);
    // Before a paint: the lines about to be drawn keep what the paint shapes.
    void keepVisible();

private:
    void onContentsChange(int position, int removed, int added);
    void release();

    PlainView *m_view;
    // Line numbers, followed through edits: a block handle says nothing once its line is gone.
    std::deque<int> m_kept;
    int m_blockCount = 0;
    QTimer m_release;
};
