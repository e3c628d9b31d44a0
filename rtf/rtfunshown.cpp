/*
 * Scans raw RTF bytes for control words naming content the editor drops. The full run of letters
 * after each backslash is compared whole with kUnshownWords, so "\header" matches and "\headery"
 * does not. An escaped backslash pair is skipped, so a literal backslash in the text cannot start
 * a word.
 */
#include "rtf/rtfunshown.h"

#include <QtGlobal>

#include <cstring>

namespace {

const char *const kUnshownWords[] = {
    "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
    "footnote", "annotation", "trowd", "field", "object", "shp", "shppict",
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool rtfHasUnshownContent(const QByteArray &rtf)
{
    const char *data = rtf.constData();
    const qsizetype size = rtf.size();
    for (qsizetype i = 0; i + 1 < size; ++i) {
        if (data[i] != '\\')
            continue;
        if (data[i + 1] == '\\') { // an escaped backslash is text
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < size && isLetter(data[end]))
            ++end;
        const qsizetype length = end - i - 1;
        for (const char *word : kUnshownWords) {
            if (qsizetype(std::strlen(word)) == length && std::memcmp(data + i + 1, word, length) == 0)
                return true;
        }
        // Resumes after the letters; a control symbol or \' escape has length zero and matches
        // nothing.
        i = end - 1;
    }
    return false;
}
