#pragma once

#include <QTextDocument>
#include <QVariant>

// Colours laid over lines mark a document's range dirty, which the document reports as a change
// of that range. While one of these lives, such a report is known to leave the text as it was.
class FormatOnlyChange
{
public:
    explicit FormatOnlyChange(QTextDocument *document) : m_document(document)
    {
        if (m_document)
            m_document->setProperty(kName, depth(m_document) + 1);
    }
    ~FormatOnlyChange()
    {
        if (m_document)
            m_document->setProperty(kName, depth(m_document) - 1);
    }
    FormatOnlyChange(const FormatOnlyChange &) = delete;
    FormatOnlyChange &operator=(const FormatOnlyChange &) = delete;

    static bool active(const QTextDocument *document) { return depth(document) > 0; }

private:
    static constexpr const char *kName = "lantoraFormatOnly";
    static int depth(const QTextDocument *document) { return document->property(kName).toInt(); }

    QTextDocument *m_document;
};
