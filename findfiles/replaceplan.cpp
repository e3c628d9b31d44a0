/*
 * Turns the hits of a search into per-line replacement plans, then carries out the ticked part of
 * a plan on a file. plan() runs the matcher's replacement over each hit line and keeps only the
 * lines it changes, all ticked. applyToFile() keeps the ticked changes and refuses a file whose
 * size or time differs from the search's. It reads the file with readDocumentFile and lets apply()
 * rebuild the text, checking each line against its old text. The result is written back only if it
 * encodes in the file's own encoding.
 */
#include "findfiles/replaceplan.h"

#include "editor/documentfile.h"

#include <QFileInfo>

namespace ReplacePlan {

FilePlan plan(const FileHits &hits, const LineMatcher &matcher)
{
    FilePlan p;
    p.path = hits.path;
    p.size = hits.size;
    p.modified = hits.modified;
    for (const LineHit &hit : hits.lines) {
        // The whole line goes through the replacement, so a line with several matches becomes one
        // change.
        QString replaced = matcher.replaced(hit.text);
        if (replaced != hit.text)
            p.changes.append({hit.line, hit.text, std::move(replaced), true});
    }
    return p;
}

std::optional<QString> apply(const QString &text, const QList<PlannedChange> &changes)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype line = 0;
    auto next = changes.cbegin();
    while (next != changes.cend() && !next->ticked)
        ++next;
    while (start <= n) {
        qsizetype end = start;
        while (end < n && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        qsizetype breakEnd = end;
        if (end < n)
            breakEnd = end + ((text.at(end) == u'\r' && end + 1 < n && text.at(end + 1) == u'\n') ? 2 : 1);
        const QStringView content = QStringView(text).mid(start, end - start);
        if (next != changes.cend() && next->line == line) {
            // One line that no longer reads as its old text stops the whole apply, so no partial
            // result is produced.
            if (content != next->oldLine)
                return std::nullopt;
            out += next->newLine;
            do
                ++next;
            while (next != changes.cend() && !next->ticked);
        } else {
            out += content;
        }
        out += QStringView(text).mid(end, breakEnd - end);
        if (end >= n)
            break;
        start = breakEnd;
        ++line;
    }
    if (next != changes.cend())
        return std::nullopt; // a ticked line beyond the end
    return out;
}

ReplaceOutcome applyToFile(const FilePlan &plan, QString *error)
{
    // Unticked changes are dropped here; when none is left, nothing is read or written.
    QList<PlannedChange> ticked;
    for (const PlannedChange &c : plan.changes) {
        if (c.ticked)
            ticked << c;
    }
    if (ticked.isEmpty())
        return ReplaceOutcome::NothingTicked;
    const QFileInfo info(plan.path);
    // Compared with the size and time recorded by the search; a missing file also counts as
    // changed.
    if (!info.exists() || info.size() != plan.size || info.lastModified() != plan.modified)
        return ReplaceOutcome::ChangedOnDisk;
    const ReadResult read = readDocumentFile(plan.path);
    // RTF and binary files are reported as failures, with read.error as the reason.
    if (!read.ok || read.isRtf || read.binary) {
        if (error)
            *error = read.error;
        return ReplaceOutcome::Failed;
    }
    const std::optional<QString> changed = apply(read.text, ticked);
    if (!changed)
        return ReplaceOutcome::TextDiffers;
    // A character the file's encoding cannot hold would change the whole file's encoding.
    DocumentFormat form;
    // form receives the encoding the new text needs, compared below with the file's own.
    const std::optional<QByteArray> bytes = encodeDocumentText(*changed, read.format, &form);
    if (!bytes || form.encoding != read.format.encoding) {
        if (error)
            *error = QStringLiteral("nový text obsahuje znak, který kódování souboru neumí uložit");
        return ReplaceOutcome::Failed;
    }
    const WriteResult written = writeDocumentBytes(plan.path, *bytes);
    if (!written.ok) {
        if (error)
            *error = written.error;
        return ReplaceOutcome::Failed;
    }
    return ReplaceOutcome::Changed;
}

} // namespace ReplacePlan
