#pragma once

#include <QChar>
#include <QStringView>

// Decodes the single bytes of RTF hex escapes in a document's ANSI code page.
class RtfCodePage
{
public:
    static constexpr int DefaultCodePage = 1250;

    explicit RtfCodePage(int codePage = DefaultCodePage);
    int codePage() const { return m_codePage; }
    QChar decode(unsigned char byte) const;

    // The number after the first "\ansicpg" of the header, or the default.
    static int findAnsiCodePage(QStringView rtf);

private:
    int m_codePage;
    char16_t m_high[128];
};
