#pragma once

#include <QString>
#include <QVector>

// What the HTML checker is told; kept in the settings file's own section.
struct HtmlCheckOptions
{
    bool xhtml = false;     // XHTML output instead of HTML5
    int indentSpaces = 2;   // indentation of the tidied text
    int accessibility = 0;  // 0 none, 1-3 the accessibility checks' priorities
    int wrapColumn = 0;     // 0: no wrapping
};

enum class FindingSeverity { Error, Warning, Accessibility };

struct HtmlFinding
{
    FindingSeverity severity;
    int line;   // 1-based, as the checker counts
    int column; // 1-based, as the checker counts (tabs to the next multiple of 8, a character one)
                // until toEditorColumns() counts it as the editor does
    QString message;
};

struct HtmlCheckResult
{
    QVector<HtmlFinding> findings;
    // Tidied text with LF line ends; empty when the checker produced none (errors stop it).
    bool produced = false;
    QString tidied;
};

// Runs libtidy on the text in memory. With tidy false only the findings are gathered.
// Safe to call from any thread: each call owns its own checker.
HtmlCheckResult checkHtml(const QString &text, const HtmlCheckOptions &options, bool tidy = false);

// `tidied` with each encoding declaration naming what the same place in `original` named.
QString keepCharsetDeclarations(const QString &original, const QString &tidied);

// "chyba", "varování", "přístupnost".
QString severityName(FindingSeverity severity);

// The index into the line's text of the character the checker reports at that column.
int columnToIndex(const QString &lineText, int column);

// The findings' columns counted as the editor's status bar counts them (a tab is one
// character), so that the list and "Znak" agree; `text` is the text that was checked.
void toEditorColumns(QVector<HtmlFinding> &findings, const QString &text);
