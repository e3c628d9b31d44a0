#pragma once

#include "editor/richtextbox.h"
#include "editor/searchtarget.h"

#include <QTextBlock>

#include <memory>
#include <vector>


// Find and replace on a document's text control: lines are the control's blocks, read
// one at a time, so a search never copies the whole document.
class RichTextSearchTarget : public SearchTarget
{
public:
    explicit RichTextSearchTarget(RichTextBox &box);
    ~RichTextSearchTarget() override;

    int lineCount() const override;
    int lineOf(qint64 position) const override;
    qint64 lineStart(int line) const override;
    QString lineText(int line) const override;

    qint64 textLength() const override;
    qint64 selStart() const override;
    qint64 selLength() const override;
    void select(qint64 start, qint64 length) override;
    void replace(qint64 position, qint64 length, const QString &text) override;

    void beginBatch() override;
    void endBatch() override;

private:
    QTextBlock block(int line) const;

    RichTextBox &m_box;
    // Searches walk the lines in order; the last block read makes the next one O(1).
    mutable QTextBlock m_last;
    std::vector<std::unique_ptr<RichTextBox::EditBlock>> m_batches;
};
