#pragma once

#include "colour/sourcekind.h"
#include "colour/sourcelexer.h"
#include "colour/sourcepalette.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTimer>
#include <QVector>

#include <vector>

class QTextBlock;


// Colours a QTextDocument's lines on demand. Only the lines a view asks for are coloured,
// and only the lines before them whose end states are not known yet are lexed (without
// building spans). An edit forgets the states from its first line onwards, but lexing
// stops where a line ends in the state it ended in before the edit, so a key that does
// not change what follows costs one line. The colours are the layout's additional
// formats: not part of the text, not seen by undo or by the document's change signals.
class LazyHighlighter : public QObject
{
    Q_OBJECT

public:
    explicit LazyHighlighter(QTextDocument *document, QObject *parent = nullptr);

    QTextDocument *document() const { return m_document; }
    SourceKind kind() const { return m_kind; }
    // None takes every colour off.
    void setKind(SourceKind kind);
    void setPalette(const SourcePalette &palette);
    const SourcePalette &palette() const { return m_palette; }

    // Colours blocks first to last (block numbers, clamped). When the states leading up to
    // them take longer than the time budget, the lines are coloured from the states last
    // known and the rest is lexed in later turns of the event loop; statesReady follows.
    // Blocks from paintingFirst to paintingLast are being painted right now: a change of
    // their colours asks the view for no further repaint.
    void prepare(int firstBlock, int lastBlock, int paintingFirst = -1, int paintingLast = -1);
    void setTimeBudget(int milliseconds) { m_budgetMs = milliseconds; }

    // Blocks from the start whose end states are known (for tests and benchmarks).
    int knownStates() const { return m_validUntil; }
    // The state at the start of a block as far as it is known.
    SourceState stateBefore(int blockNumber) const;

signals:
    // States that a shown line waited for are ready: repaint.
    void statesReady();

private:
    void onContentsChange(int position, int removed, int added);
    void resetStates();
    // Lexes end states up to lastBlock; false when the budget ran out first.
    bool advanceStates(int lastBlock, const QElapsedTimer &clock);
    // False when the block already had these colours.
    bool applyFormats(const QTextBlock &block, const LineColouring &colouring);
    void clearAllFormats();
    void continueStates();

    QPointer<QTextDocument> m_document;
    SourceKind m_kind = SourceKind::None;
    SourcePalette m_palette;
    QVector<QTextCharFormat> m_formats;

    // Per block: end state (packed), meaningful below m_validUntil and, as the state
    // before an edit, inside the resume window.
    std::vector<quint32> m_ends;
    // Per block: start state + 1 that its formats were made from, 0 when unknown.
    std::vector<quint32> m_applied;
    // Per block: its layout may hold colours of ours. Clearing looks only at these: asking
    // any other block for its layout would make one (a long document has millions).
    std::vector<char> m_formatted;
    int m_blockCount = 0;
    int m_validUntil = 0;
    // After an edit: lexing block k with m_resumeFrom <= k < m_resumeUntil that ends in the
    // state stored for it proves every state up to m_resumeUntil still right.
    int m_resumeFrom = -1;
    int m_resumeUntil = -1;

    int m_budgetMs = 8;
    int m_pendingLast = -1;
    QTimer m_continue;
};
