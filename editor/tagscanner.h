#pragma once

#include "editor/documentchars.h"

#include <QString>

#include <optional>

class QTextDocument;

// Reads tags out of a document's text. Counts what it reads, so a scan over unbalanced or
// very deep markup stops after its budget of characters.
class TagScanner
{
public:
    static constexpr int kMaxName = 64;
    // Longer than any real tag; keeps a stray '<' from reading the rest of a long file.
    static constexpr int kMaxTag = 16384;

    struct Tag
    {
        int start = -1;     // document position of '<'
        int end = -1;       // just after '>'
        int nameStart = -1;
        int nameEnd = -1;
        bool closing = false;
        bool selfClosing = false; // "/>"
        QString name;
    };

    TagScanner(const QTextDocument *document, qint64 budget) : m_chars(document), m_budget(budget) {}

    static bool isNameChar(QChar c)
    {
        return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
    }

    DocumentChars &chars() { return m_chars; }
    bool spent() const { return m_chars.reads() > m_budget; }
    int length() const { return m_chars.length(); }
    QChar at(int pos) { return m_chars.at(pos); }

    // The tag whose '<' stands at `pos`; nothing for a comment, a declaration or a stray '<'.
    std::optional<Tag> tagAt(int pos);
    // Whether `text` (lower case) begins at `pos`, in any letter case.
    bool startsWith(int pos, QLatin1String text);
    // The nearest position from `from` on (or back) where `text` begins; -1 when none within
    // the budget.
    int findForward(int from, QLatin1String text);
    int findBackward(int from, QLatin1String text);

private:
    DocumentChars m_chars;
    qint64 m_budget;
};
