/*
 * A shared table of small RTF documents, each with a name and the plain text it must decode to.
 * The codec tests use it twice: once reading each document directly, and once reading it, writing
 * it back and converting the result to HTML. Each case checks one rule, such as how many
 * characters after a unicode escape are dropped as its fallback, or that two hex escapes in a
 * double-byte code page form one character even across a line break.
 */
#pragma once

// Whole documents whose text both the HTML converter and the rich-document reader must
// decode alike: unicode escapes with their fallback, "\ucN" in the header and in groups,
// and hex escapes in the single-, double-byte and UTF-8 code pages.

#include <QString>

// One case. The name becomes the test's name suffix, so it must be unique and made only of
// letters, digits and underscores. The rtf bytes go to the reader unchanged, and text is the whole
// expected plain text.
struct RtfDecodingCase
{
    const char *name;
    const char *rtf;
    QString text;
};

inline const RtfDecodingCase kRtfDecodingCases[] = {
    {"TextAfterFallbackKeepsItsCase", "{\\rtf1{}\\pard \\u268?ESKO\\par}", QStringLiteral("ČESKO")},
    {"FallbackWordInCapitals", "{\\rtf1{}\\pard \\u352?KODA a \\u352?koda\\par}", QStringLiteral("ŠKODA a Škoda")},
    {"HeaderUcZero", "{\\rtf1\\uc0{}\\pard \\u268 ESKO\\par}", QStringLiteral("ČESKO")},
    {"HeaderUcTwo", "{\\rtf1\\uc2{}\\pard \\u268 ??ESKO\\par}", QStringLiteral("ČESKO")},
    {"UcScopedToItsGroup", "{\\rtf1{}\\pard {\\uc0{}\\u268 E}\\u268?SKO\\par}", QStringLiteral("ČEČSKO")},
    {"Gbk936", "{\\rtf1\\ansicpg936{}\\pard \\'c4\\'e3\\'ba\\'c3\\par}", QStringLiteral("你好")},
    {"Gbk936FallbackOfTwoBytes", "{\\rtf1\\ansicpg936\\uc2{}\\pard \\u20320\\'c4\\'e3\\u22909\\'ba\\'c3!\\par}",
     QStringLiteral("你好!")},
    {"ShiftJis932WithHalfWidthKana", "{\\rtf1\\ansicpg932{}\\pard \\'82\\'a0\\'b1a\\par}", QStringLiteral("あｱa")},
    {"Uhc949", "{\\rtf1\\ansicpg949{}\\pard \\'be\\'c8\\'b3\\'e7\\par}", QStringLiteral("안녕")},
    {"Big5950", "{\\rtf1\\ansicpg950{}\\pard \\'a4\\'a4\\'a4\\'e5\\par}", QStringLiteral("中文")},
    {"Utf8", "{\\rtf1\\ansicpg65001{}\\pard \\'c4\\'8c\\'f0\\'9f\\'98\\'80x\\par}", QStringLiteral("Č\U0001F600x")},
    {"LeadByteWithoutTrail", "{\\rtf1\\ansicpg936{}\\pard \\'c4x\\'c4\\par}", QStringLiteral("\uFFFDx\uFFFD")},
    {"Utf8CutShort", "{\\rtf1\\ansicpg65001{}\\pard \\'e2\\'82x\\'80\\par}", QStringLiteral("\uFFFDx\uFFFD")},
    {"Gbk936HalvesSplitByLineBreak", "{\\rtf1\\ansicpg936{}\\pard \\'c4\r\n\\'e3\\'ba\n\\'c3\\par}",
     QStringLiteral("你好")},
    {"ShiftJis932HalvesSplitByLineBreak", "{\\rtf1\\ansicpg932{}\\pard \\'82\r\n\\'a0\\'b1a\\par}",
     QStringLiteral("あｱa")},
    {"SingleByteStaysWindows1250", "{\\rtf1{}\\pard \\'e8\\'9a\\par}", QStringLiteral("čš")},
};
