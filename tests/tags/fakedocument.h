#pragma once

#include "tags/tagwrite.h"

#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// A document text with a selection that records every assignment, for the write functions.
// "[" and "]" in the text given to the constructor mark the selection, "|" the caret.
class FakeDocument : public TagTarget
{
public:
    explicit FakeDocument(QString marked = {})
    {
        const qsizetype caret = marked.indexOf(QLatin1Char('|'));
        if (caret >= 0) {
            marked.remove(caret, 1);
            m_start = caret;
        }
        const qsizetype open = marked.indexOf(QLatin1Char('['));
        if (open >= 0) {
            marked.remove(open, 1);
            const qsizetype close = marked.indexOf(QLatin1Char(']'));
            marked.remove(close, 1);
            m_start = open;
            m_length = close - open;
        }
        m_text = marked;
    }

    QString selectedText() const override { return m_text.mid(m_start, m_length); }
    void assign(const QString &text) override
    {
        m_text.replace(m_start, m_length, text);
        m_start += text.size();
        m_length = 0;
        assignments << text;
    }
    bool findAnchor(const QString &anchor) override
    {
        const qsizetype from = m_length > 0 ? m_start : 0;
        const qsizetype to = m_length > 0 ? m_start + m_length : m_text.size();
        for (qsizetype at = m_text.indexOf(anchor, from, Qt::CaseInsensitive);
             at >= 0 && at + anchor.size() <= to; at = m_text.indexOf(anchor, at + 1, Qt::CaseInsensitive)) {
            const qsizetype end = at + anchor.size();
            if ((at > 0 && m_text.at(at - 1).isLetterOrNumber())
                || (end < m_text.size() && m_text.at(end).isLetterOrNumber()))
                continue; // whole words only
            m_start = at;
            m_length = anchor.size();
            return true;
        }
        return false;
    }

    // The text with "|" at the caret (nothing is selected after a write).
    QString withCaret() const
    {
        QString t = m_text;
        return t.insert(m_start, QLatin1Char('|'));
    }
    QString text() const { return m_text; }

    QStringList assignments;

private:
    QString m_text;
    qsizetype m_start = 0;
    qsizetype m_length = 0;
};
