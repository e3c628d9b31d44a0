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
    bool isEmpty() const { return !m_recorded; }
    qsizetype breakCount() const { return m_forms.size(); }
    Form form(qsizetype breakIndex) const { return Form(m_forms.at(breakIndex)); }
    // The form most breaks use (a tie goes to the earliest); `fallback` when there is no break.
    Form mainForm(Form fallback) const;

    // Follows one edit of the text the table describes, so that a save needs no guessing:
    // `removed` (the program's CR LF text, `firstBreak` breaks before it) became `inserted`.
    // Breaks outside the edit keep their forms whatever the number of edits; an edit that keeps
    // its number of breaks keeps their forms; otherwise the breaks of equal lines inside it
    // keep theirs and the rest get `newForm`. `atLineEnd`: the edit is followed by a break
    // (or the end), so a run that starts with a break leaves the line before it its own.
    // Nothing happens on a table that records nothing.
    struct Change;
    Change edit(qsizetype firstBreak, QStringView removed, QStringView inserted, Form newForm,
                bool atLineEnd);
    // What edit() did: the forms from `at` on that were there `before` and are there `after`.
    // Undo puts `before` back in place of `after`, redo the other way round.
    struct Change
    {
        bool recorded = false; // the table recorded something
        qsizetype at = 0;
        QByteArray before;
        QByteArray after;
    };
    // Replaces the forms `from` (as a Change holds them) at `at` by `to`; false, and nothing
    // changes, when the table does not hold `from` there.
    bool undoChange(qsizetype at, const QByteArray &from, const QByteArray &to);
    // CR LF, lone CR and lone LF, as write() counts them.
    static qsizetype countBreaks(QStringView text);

    // `text`'s breaks (CR LF, lone CR, lone LF) spelled as recorded. A table kept up to date by
    // edit() gives each break its own form. A table as read or written is matched line by line
    // against the text, so a break keeps its form unless the lines on both its sides changed.
    // Unmatched breaks get `newForm`. `written` records the result.
    // Nothing only when `progress` cancels.
    std::optional<QString> write(QStringView text, Form newForm, LineEnds *written = nullptr,
                                 const FileProgress &progress = {}) const;

    static QStringView spelling(Form form);

    // The forms as short text ("=3c12l": 3 CR LF, then 12 LF), and back: a table taken back
    // follows the text break for break, as edit() keeps it. "" for a table that records nothing.
    QString toText() const;
    static std::optional<LineEnds> parse(QStringView text);

private:
    // The form of each break of `text` taken from this table's lines (see write()).
    std::optional<QByteArray> matchForms(QStringView text, Form newForm, QList<quint64> *lines,
                                         ProgressSteps *steps) const;

    // Hash of each line's text, one more than there are breaks; empty once edit() changed the
    // table, since the lines are then the text's and the forms follow it break for break.
    QList<quint64> m_lines;
    QByteArray m_forms;     // one Form per break
    bool m_recorded = false;
};
