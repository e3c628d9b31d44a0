/*
 * Runs HTML Tidy over the editor's text and collects its warnings, errors and accessibility
 * messages as findings sorted by line and column. When asked, and only if Tidy counts no errors,
 * it also returns the tidied text, with the charset labels of the original put back in place of
 * the ones in Tidy's output. Tidy counts columns with tabs that advance to stops of 8.
 * toEditorColumns turns those columns into character positions in the same text.
 */
#include "check/htmlchecker.h"

#include "editor/charsetdeclaration.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace {

// The checker counts a tab up to its next stop.
constexpr int kTabSize = 8;

// Tidy calls this for each message while it parses, cleans and diagnoses; the findings list it
// appends to is the app data that checkHtml attached to the document.
Bool TIDY_CALL collectMessage(TidyMessage message)
{
    auto *findings = static_cast<QVector<HtmlFinding> *>(tidyGetAppData(tidyGetMessageDoc(message)));
    FindingSeverity severity;
    switch (tidyGetMessageLevel(message)) {
    case TidyWarning:
        severity = FindingSeverity::Warning;
        break;
    case TidyAccess:
        severity = FindingSeverity::Accessibility;
        break;
    case TidyError:
    case TidyBadDocument:
    case TidyFatal:
        severity = FindingSeverity::Error;
        break;
    default:
        // Returning no, here and below, keeps Tidy from also writing the message to its own error
        // output.
        return no; // information and summaries are not findings
    }
    findings->append(HtmlFinding{severity, tidyGetMessageLine(message), tidyGetMessageColumn(message),
                                 QString::fromUtf8(tidyGetMessage(message))});
    return no; // nothing goes to the checker's own error output
}

// Held in a unique_ptr, so tidyRelease runs on every return from checkHtml, the early return on a
// failed parse included.
struct DocDeleter
{
    void operator()(TidyDoc doc) const { tidyRelease(doc); }
};

} // namespace

HtmlCheckResult checkHtml(const QString &text, const HtmlCheckOptions &options, bool tidy)
{
    HtmlCheckResult result;
    std::unique_ptr<std::remove_pointer_t<TidyDoc>, DocDeleter> doc(tidyCreate());
    TidyDoc d = doc.get();
    // The app data and the callback must be in place before parsing, because messages start
    // arriving during tidyParseString.
    tidySetAppData(d, &result.findings);
    tidySetMessageCallback(d, collectMessage);
    tidySetCharEncoding(d, "utf8");
    tidyOptSetBool(d, TidyXhtmlOut, options.xhtml ? yes : no);
    tidyOptSetInt(d, TidyIndentContent, TidyYesState);
    // The options are clamped before they reach Tidy: an indent of 20 becomes 16, a negative wrap
    // column becomes 0, and the accessibility level is kept between 0 and 3.
    tidyOptSetInt(d, TidyIndentSpaces, uint(std::clamp(options.indentSpaces, 0, 16)));
    tidyOptSetInt(d, TidyWrapLen, uint(std::max(options.wrapColumn, 0)));
    tidyOptSetInt(d, TidyAccessibilityCheckLevel, uint(std::clamp(options.accessibility, 0, 3)));
    tidyOptSetInt(d, TidyTabSize, kTabSize);
    tidyOptSetInt(d, TidyNewline, TidyLF);
    tidyOptSetBool(d, TidyMark, no);
    tidyOptSetBool(d, TidyQuiet, yes);
    tidyOptSetBool(d, TidyShowInfo, no);
    tidyOptSetBool(d, TidyShowWarnings, yes);
    tidyOptSetInt(d, TidyShowErrors, 1000);
    tidyOptSetBool(d, TidyForceOutput, no);
    // Tidying lays the text out again; it does not take the author's empty elements away.
    tidyOptSetBool(d, TidyDropEmptyElems, no);
    tidyOptSetBool(d, TidyDropEmptyParas, no);

    const QByteArray input = text.toUtf8();
    // A negative result is a parse failure; the findings gathered so far are returned, and no
    // tidied text is produced.
    if (tidyParseString(d, input.constData()) < 0)
        return result;
    tidyCleanAndRepair(d);
    tidyRunDiagnostics(d);
    // The accessibility checks report after the parser; the list reads top to bottom.
    std::stable_sort(result.findings.begin(), result.findings.end(), [](const HtmlFinding &a, const HtmlFinding &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    // produced stays false unless the caller asked for tidying, Tidy counted no errors and the
    // save gave a buffer.
    if (tidy && tidyErrorCount(d) == 0) {
        TidyBuffer output;
        tidyBufInit(&output);
        if (tidySaveBuffer(d, &output) >= 0 && output.bp) {
            result.tidied = keepCharsetDeclarations(
                text, QString::fromUtf8(reinterpret_cast<const char *>(output.bp), int(output.size)));
            result.produced = true;
        }
        tidyBufFree(&output);
    }
    return result;
}

// Each charset label in the tidied text is replaced by the original label at the same index. Extra
// declarations in the tidied text get the original's last label: with one original and two tidied
// declarations, both get the original label. If either text has no declaration, the tidied text
// comes back unchanged.
QString keepCharsetDeclarations(const QString &original, const QString &tidied)
{
    // The checker reads our text as UTF-8 and says so in the page; the file keeps its own
    // encoding, so the page must keep naming that one.
    const QList<CharsetDeclaration> written = findCharsetDeclarations(original);
    QList<CharsetDeclaration> now = findCharsetDeclarations(tidied);
    if (written.isEmpty() || now.isEmpty())
        return tidied;
    QString out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < now.size(); ++i) {
        // Copies the tidied text between the end of the previous declaration and the start of this
        // one.
        out += QStringView(tidied).sliced(from, now[i].start - from);
        out += written[std::min(i, written.size() - 1)].label;
        from = now[i].start + now[i].length;
    }
    out += QStringView(tidied).sliced(from);
    return out;
}

QString severityName(FindingSeverity severity)
{
    switch (severity) {
    case FindingSeverity::Error:
        return QStringLiteral("chyba");
    case FindingSeverity::Warning:
        return QStringLiteral("varování");
    case FindingSeverity::Accessibility:
        return QStringLiteral("přístupnost");
    }
    return QString();
}

// Walks the line, counting Tidy's 1-based columns, until it reaches the wanted one, and returns
// the character index there. For "\tab" and column 9, the tab moves col from 1 to 9 and i to 1, so
// the index of 'a' comes back. A column past the end of the line gives the line's length.
int columnToIndex(const QString &lineText, int column)
{
    int col = 1;
    int i = 0;
    while (i < lineText.size() && col < column) {
        const QChar c = lineText[i];
        if (c == u'\t')
            col += kTabSize - (col - 1) % kTabSize;
        else
            ++col;
        // A surrogate pair takes two QChars but counts as one column.
        i += c.isHighSurrogate() && i + 1 < lineText.size() ? 2 : 1;
    }
    return i;
}

// Rewrites each finding's column as a 1-based character column of the editor's line. Findings
// whose line number is below 1 or past the last line are left as they are.
void toEditorColumns(QVector<HtmlFinding> &findings, const QString &text)
{
    // Line starts found once; a finding rarely names a line past the text, but may.
    QVector<qsizetype> starts{0};
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1))
        starts << at + 1;
    for (HtmlFinding &f : findings) {
        if (f.line < 1 || f.line > starts.size())
            continue;
        const qsizetype start = starts.at(f.line - 1);
        // A line ends just before the '\n' that starts the next line; the last line runs to the
        // end of the text.
        qsizetype end = f.line < starts.size() ? starts.at(f.line) - 1 : text.size();
        // A trailing '\r' of a CRLF line is kept out of the line, so a column past the end never
        // lands on it.
        if (end > start && text.at(end - 1) == u'\r')
            --end;
        f.column = columnToIndex(text.mid(start, end - start), f.column) + 1;
    }
}
