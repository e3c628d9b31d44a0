#pragma once

#include "platform/progress.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// How each line break of a file was spelled on disk. Inside the program every break is CR LF;
// a save writes each break the user left alone in its own spelling again (a lone CR, LF and
// CR LF mixed, U+2029, U+FDD0/U+FDD1) and a newly typed break in the file's main spelling.
class LineEnds
{
public:
    enum class Form : char { CrLf, Lf, Cr, ParagraphSeparator, Fdd0, Fdd1 };

    // `decoded` with every break as CR LF; `ends` (when given) records each break's form.
    // Nothing only when `progress` cancels.
    static std::optional<QString> read(const QString &decoded, LineEnds *ends = nullptr,
                                       const FileProgress &progress = {});

    // Nothing recorded: a document that was never read from a file.
    bool isEmpty() const { return m_lines.isEmpty(); }
    qsizetype breakCount() const { return m_forms.size(); }
    Form form(qsizetype breakIndex) const { return Form(m_forms.at(breakIndex)); }
    // The form most breaks use (a tie goes to the earliest); `fallback` when there is no break.
    Form mainForm(Form fallback) const;

    // `text`'s breaks (CR LF, lone CR, lone LF) spelled as recorded: the lines are matched
    // against the lines read, so a break keeps its form unless the user changed the lines
    // on both its sides. Unmatched breaks get `newForm`. `written` records the result.
    // Nothing only when `progress` cancels.
    std::optional<QString> write(QStringView text, Form newForm, LineEnds *written = nullptr,
                                 const FileProgress &progress = {}) const;

    static QStringView spelling(Form form);

private:
    QList<quint64> m_lines; // hash of each line's text: one more than there are breaks
    QByteArray m_forms;     // one Form per break
};
