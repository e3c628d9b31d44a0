#pragma once

#include "colour/sourcekind.h"
#include "editor/viewoverlay.h"
#include "spell/spellwords.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

class QTextDocument;
class SpellChecker;

// Underlines the misspelt words of the lines a text view shows with a wavy red line. Only
// the lines on screen are looked at, a few milliseconds at a time; what is left waits for
// the next turn of the event loop, so a key never waits for it. The states leading up to a
// line are kept per line, and an edit forgets them from its own line on.
class SpellingOverlay : public ViewOverlay
{
    Q_OBJECT

public:
    // Document positions (QTextCursor positions).
    struct Misspelt
    {
        int position;
        int length;
        QString word;
        QString lang;
    };

    SpellingOverlay(QAbstractScrollArea *view, QTextDocument *document, SpellChecker *checker);
    static SpellingOverlay *of(const QAbstractScrollArea *view);

    // None checks every line as text (plain text, RTF); a style sheet or script not at all.
    void setKind(SourceKind kind);
    SourceKind kind() const { return m_kind; }

    // The misspelt word at or just before a position, worked out now if need be.
    std::optional<Misspelt> misspeltAt(int position);
    // The misspelt words of the lines worked out so far that the view shows.
    QVector<Misspelt> shownMisspelt() const;

    void paint(QPainter &painter, const QRect &area) override;
    void setTimeBudget(int milliseconds) { m_budgetMs = milliseconds; }

private:
    struct Marks
    {
        quint32 lex = 0;
        int context = -1;
        int generation = -1; // -1: the line's text changed since
        QVector<SpellWord> bad;
    };

    void onContentsChange(int position, int removed, int added);
    void reset();
    void pageBlocks(int *first, int *last) const;
    // Brings states and marks of blocks first..last up to date; false when the time ran out.
    bool prepare(int first, int last, const QElapsedTimer &clock, bool *changed);
    bool marksCurrent(int block) const;
    void markBlock(int block);
    int internContext(const SpellContext &context);
    void continueWork();
    // The viewport rectangle of the blocks whose marks changed since the last call.
    QRect changedArea();

    QPointer<QAbstractScrollArea> m_view;
    QPointer<QTextDocument> m_document;
    SpellChecker *m_checker;
    SourceKind m_kind = SourceKind::None;
    std::function<int(const QPoint &)> m_blockAt;
    std::function<QRect(int position)> m_caretRect;
    std::function<int()> m_pageBlocks; // how many blocks a page can show at most, when known

    // Per block: the states it starts in; known for blocks below m_known.
    std::vector<quint32> m_lexStarts;
    std::vector<int> m_contextStarts;
    int m_known = 1;
    // After an edit: a block from m_resumeFrom on that starts in the states it started in
    // before proves the states up to m_resumeUntil still right.
    int m_resumeFrom = -1;
    int m_resumeUntil = -1;
    std::vector<Marks> m_marks;
    QVector<SpellContext> m_contexts;
    int m_blockCount = 0;

    int m_changedFirst = std::numeric_limits<int>::max();
    int m_changedLast = -1;

    int m_budgetMs = 6;
    QTimer m_continue;
};
