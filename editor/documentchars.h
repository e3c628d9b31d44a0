#pragma once

#include <QString>
#include <QTextBlock>

class QTextDocument;

// Reads a document's characters by position, one line at a time: a scan that walks forwards
// or backwards looks a line up only when it steps into the next or previous one. A line break
// reads as '\n'. Counts what it reads, so that a scan can stop after a budget.
class DocumentChars
{
public:
    explicit DocumentChars(const QTextDocument *document);

    // Characters that can be read: positions 0 .. length() - 1.
    int length() const { return m_length; }
    // '\0' outside the document.
    QChar at(int position);
    qint64 reads() const { return m_reads; }

private:
    bool load(int position);

    const QTextDocument *m_document;
    int m_length = 0;
    QTextBlock m_block;
    QString m_text;
    int m_start = 0;
    qint64 m_reads = 0;
};
