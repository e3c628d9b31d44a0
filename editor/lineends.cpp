/*
 * Records how each line break was spelled when a file was read, keeps that record in step with
 * edits, and writes the breaks back in those spellings on save. read() brings every break to CR LF
 * and fills a table with one form per break plus a hash of each line. edit() and undoChange() then
 * patch the forms in place and drop the hashes; that switches matchForms() from matching lines by
 * hash (a Myers diff with a bounded cost) to copying forms break for break. write() runs
 * matchForms(), spells each break accordingly and records the result for the next save. toText()
 * and parse() carry a table as short run-length text.
 */
#include "editor/lineends.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Form = LineEnds::Form;
using Pairs = std::vector<std::pair<qsizetype, qsizetype>>;

// Lines are compared only through these hashes, both in matchLines() and in the head and tail scan
// of matchForms().
quint64 lineHash(QStringView line)
{
    return quint64(qHash(line, 0x4C54u));
}

// Longest common run of equal lines (Myers). Gives up (nullopt) past maxEdits insertions and
// deletions, so a document rewritten from top to bottom costs no more than a few passes.
std::optional<Pairs> matchLines(const quint64 *a, qsizetype n, const quint64 *b, qsizetype m,
                                qsizetype maxEdits)
{
    // v[offset + k] holds the furthest x reached on diagonal k = x - y; the two spare slots let k
    // - 1 and k + 1 be read at k = ±maxEdits. Example: a = A B C, b = A C. At d = 0 the snake
    // takes A (x = 1). At d = 1, k = 1 steps right to x = 2, y = 1 and the snake takes C, reaching
    // (3, 2). Backtracking then gives the pairs (0, 0) and (2, 1), with B as the one deletion.
    std::vector<qsizetype> v(size_t(2 * maxEdits + 3), 0);
    const qsizetype offset = maxEdits + 1;
    // One copy of the diagonals per d, with step[k + d] for k = -d, -d+2 ... d, kept for the
    // backtrack.
    std::vector<std::vector<qsizetype>> trace;
    for (qsizetype d = 0; d <= maxEdits; ++d) {
        std::vector<qsizetype> step(size_t(2 * d + 1));
        for (qsizetype k = -d; k <= d; k += 2) {
            // Moves down (an insertion) from diagonal k + 1 when that one got further, else right
            // (a deletion) from k - 1; on the outermost diagonals only one of the two exists.
            qsizetype x = (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                              ? v[size_t(offset + k + 1)]
                              : v[size_t(offset + k - 1)] + 1;
            qsizetype y = x - k;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            v[size_t(offset + k)] = x;
            step[size_t(k + d)] = x;
            // Both ends reached, so d is the least number of edits; the path is then walked back
            // through trace to collect the snakes.
            if (x < n || y < m)
                continue;
            trace.push_back(std::move(step));
            Pairs pairs;
            qsizetype cx = n;
            qsizetype cy = m;
            for (qsizetype e = d; e > 0; --e) {
                const std::vector<qsizetype> &prev = trace[size_t(e - 1)];
                const auto at = [&](qsizetype kk) { return prev[size_t(kk + e - 1)]; };
                const qsizetype ck = cx - cy;
                // Repeats the forward choice made at step e to find the diagonal pk the path came
                // from and where its snake began (sx, sy); every diagonal step above that start is
                // a matched pair.
                const bool down = ck == -e || (ck != e && at(ck - 1) < at(ck + 1));
                const qsizetype pk = down ? ck + 1 : ck - 1;
                const qsizetype px = at(pk);
                const qsizetype sx = down ? px : px + 1;
                const qsizetype sy = sx - ck;
                while (cx > sx && cy > sy)
                    pairs.emplace_back(--cx, --cy);
                cx = px;
                cy = px - pk;
            }
            // The d = 0 snake from the top left corner.
            while (cx > 0 && cy > 0)
                pairs.emplace_back(--cx, --cy);
            // Pairs were gathered end first; callers get them in rising order of both indices.
            std::reverse(pairs.begin(), pairs.end());
            return pairs;
        }
        trace.push_back(std::move(step));
    }
    // More than maxEdits edits: matchForms() then leaves the middle lines without pairs.
    return std::nullopt;
}

} // namespace

QStringView LineEnds::spelling(Form form)
{
    switch (form) {
    case Form::CrLf: return u"\r\n";
    case Form::Lf: return u"\n";
    case Form::Cr: return u"\r";
    case Form::ParagraphSeparator: return u"\u2029";
    case Form::Fdd0: return u"\uFDD0";
    case Form::Fdd1: return u"\uFDD1";
    }
    // Reached only for a value outside the enumerators.
    return u"\n";
}

std::optional<QString> LineEnds::read(const QString &decoded, LineEnds *ends, const FileProgress &progress)
{
    LineEnds record;
    const QChar *p = decoded.constData();
    const qsizetype n = decoded.size();
    ProgressSteps steps(progress, n);
    // Copied only from the first break that is not CR LF on: a CR LF file is returned shared.
    QString out;
    bool copying = false;
    qsizetype copied = 0;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Nothing comes back as soon as the progress steps say stop; `ends` is left untouched in
        // that case.
        if (!steps.at(i))
            return std::nullopt;
        Form form;
        qsizetype length = 1;
        switch (p[i].unicode()) {
        case u'\r':
            if (i + 1 < n && p[i + 1] == u'\n') {
                form = Form::CrLf;
                length = 2;
            } else {
                form = Form::Cr;
            }
            break;
        case u'\n': form = Form::Lf; break;
        case 0x2029: form = Form::ParagraphSeparator; break;
        case 0xFDD0: form = Form::Fdd0; break;
        case 0xFDD1: form = Form::Fdd1; break;
        // Any other character belongs to the current line.
        default: continue;
        }
        if (ends) {
            // Each break records the hash of the line it ends, so m_lines ends up one longer than
            // m_forms once the last line is added below.
            record.m_lines.append(lineHash(QStringView(p + lineStart, i - lineStart)));
            record.m_forms.append(char(form));
        }
        // A CR LF needs no rewriting; it stays in the stretch that is copied in one piece later.
        if (form != Form::CrLf) {
            if (!copying) {
                out.reserve(n + n / 16);
                copying = true;
            }
            // Example: "a\nb" copies "a", appends CR LF and sets copied to 2, so "b" follows at
            // the end and the result is "a\r\nb".
            out.append(p + copied, i - copied);
            out.append(u"\r\n");
            copied = i + length;
        }
        // Skips the LF of a CR LF so it is not seen as a second break.
        i += length - 1;
        lineStart = i + 1;
    }
    if (!steps.finish())
        return std::nullopt;
    if (ends) {
        record.m_lines.append(lineHash(QStringView(p + lineStart, n - lineStart)));
        record.m_recorded = true;
        *ends = std::move(record);
    }
    // No break needed rewriting, so the input string itself comes back.
    if (!copying)
        return decoded;
    out.append(p + copied, n - copied);
    return out;
}

LineEnds::Form LineEnds::mainForm(Form fallback) const
{
    std::array<qsizetype, 6> count{};
    std::array<qsizetype, 6> first{};
    // Walking backwards leaves first[f] at the lowest index of each form. Example: LF, CR LF, CR
    // LF, LF counts two of each; LF comes first, at index 0, so LF wins the tie.
    for (qsizetype i = m_forms.size() - 1; i >= 0; --i) {
        const auto f = size_t(m_forms.at(i));
        ++count[f];
        first[f] = i;
    }
    std::optional<size_t> best;
    for (size_t f = 0; f < count.size(); ++f) {
        if (count[f] == 0)
            continue;
        if (!best || count[f] > count[*best] || (count[f] == count[*best] && first[f] < first[*best]))
            best = f;
    }
    return best ? Form(*best) : fallback;
}

qsizetype LineEnds::countBreaks(QStringView text)
{
    qsizetype count = 0;
    const qsizetype n = text.size();
    // Only CR, LF and CR LF count here, not U+2029 or U+FDD0/U+FDD1. Example: "a\r\nb\rc\n" holds
    // three breaks.
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\r') {
            ++count;
            if (i + 1 < n && text[i + 1] == u'\n')
                ++i;
        } else if (text[i] == u'\n') {
            ++count;
        }
    }
    return count;
}

LineEnds::Change LineEnds::edit(qsizetype firstBreak, QStringView removed, QStringView inserted, Form newForm,
                                bool atLineEnd)
{
    Change change;
    // A table that records nothing stays that way; the Change says so with recorded left false.
    if (!m_recorded)
        return change;
    change.recorded = true;
    const qsizetype size = m_forms.size();
    const qsizetype insertedBreaks = countBreaks(inserted);
    // Clamping keeps a firstBreak past the table's end inside m_forms, and removedBreaks is capped
    // to the breaks left after it.
    firstBreak = std::clamp<qsizetype>(firstBreak, 0, size);
    const qsizetype removedBreaks = std::min(countBreaks(removed), size - firstBreak);
    // With the same number of breaks the forms stay where they are. Only m_lines is dropped, since
    // the hashes no longer describe the text. The Change carries empty before and after, so undo
    // and redo leave the forms alone.
    if (removedBreaks == insertedBreaks) {
        // Typing within lines, or lines replaced one for one: every break keeps its form.
        m_lines.clear();
        change.at = firstBreak;
        return change;
    }
    m_lines.clear();
    // Enter at the end of a line, or whole lines removed after one: that line keeps its break
    // and the breaks after it are the ones added or taken away.
    const bool startsWithBreak = (removed.isEmpty() || removed.front() == u'\r' || removed.front() == u'\n')
                                 && (inserted.isEmpty() || inserted.front() == u'\r' || inserted.front() == u'\n');
    if (atLineEnd && startsWithBreak && firstBreak + 1 + removedBreaks <= size)
        ++firstBreak;

    QByteArray fresh;
    // A pure insertion consists only of typed breaks, so each of them takes newForm.
    if (removedBreaks == 0) {
        fresh = QByteArray(insertedBreaks, char(newForm));
    } else if (insertedBreaks > 0) {
        // The edit's own lines matched against each other, as a save used to match all lines.
        LineEnds part;
        part.m_recorded = true;
        part.m_forms = m_forms.mid(firstBreak, removedBreaks);
        // Splits `removed` as countBreaks() does, one hash per line, next to the old forms of the
        // removed breaks; matchForms() then lets the inserted lines that equal removed ones keep
        // those forms.
        qsizetype start = 0;
        for (qsizetype i = 0; i < removed.size(); ++i) {
            if (removed[i] != u'\r' && removed[i] != u'\n')
                continue;
            part.m_lines.append(lineHash(removed.mid(start, i - start)));
            if (removed[i] == u'\r' && i + 1 < removed.size() && removed[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        part.m_lines.append(lineHash(removed.mid(start)));
        // Progress is not reported for the edit's own match.
        ProgressSteps none({}, 0);
        fresh = *part.matchForms(inserted, newForm, nullptr, &none);
    }
    // When breaks were removed and none inserted, fresh is empty and the removed forms just go;
    // before and after let undoChange() swap them either way.
    change.at = firstBreak;
    change.before = m_forms.mid(firstBreak, removedBreaks);
    change.after = fresh;
    m_forms.replace(firstBreak, removedBreaks, fresh);
    return change;
}

bool LineEnds::undoChange(qsizetype at, const QByteArray &from, const QByteArray &to)
{
    // The change applies only when the table still holds exactly `from` at `at`; a Change that no
    // longer fits is refused and nothing is touched.
    if (!m_recorded || at < 0 || at + from.size() > m_forms.size()
        || QByteArrayView(m_forms).sliced(at, from.size()) != QByteArrayView(from))
        return false;
    m_lines.clear();
    m_forms.replace(at, from.size(), to);
    return true;
}

std::optional<QByteArray> LineEnds::matchForms(QStringView text, Form newForm, QList<quint64> *textLines,
                                               ProgressSteps *steps) const
{
    QList<quint64> lines;
    const QChar *p = text.data();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (!steps->at(i))
            return std::nullopt;
        if (p[i] != u'\r' && p[i] != u'\n')
            continue;
        lines.append(lineHash(QStringView(p + start, i - start)));
        if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(lineHash(QStringView(p + start, n - start)));
    // breaks counts CR LF, lone CR and lone LF as write() spells them; forms[j] is the break after
    // line j.
    const qsizetype breaks = lines.size() - 1;
    const qsizetype oldBreaks = m_forms.size();

    // Every break starts as newForm. A table that records nothing has neither hashes nor forms, so
    // it stays that way through all the steps below.
    QByteArray forms(breaks, char(newForm));
    if (m_recorded && m_lines.isEmpty()) {
        // Kept up to date edit by edit: break for break.
        std::copy_n(m_forms.constData(), std::min(breaks, oldBreaks), forms.data());
        if (textLines)
            *textLines = std::move(lines);
        return forms;
    }

    // The old line each new line stands for: equal lines, and lines in the same place of a
    // changed run as long as as many lines as before (edits within lines).
    std::vector<qsizetype> oldLine(size_t(lines.size()), -1);
    std::vector<bool> equal(size_t(lines.size()), false);
    const qsizetype oldCount = m_lines.size();
    const qsizetype newCount = lines.size();
    if (oldCount > 0) {
        // The common head and tail are taken by hash before any diff, so an edit in one place
        // costs a scan rather than a Myers run over the whole file.
        qsizetype head = 0;
        while (head < oldCount && head < newCount && m_lines[head] == lines[head])
            ++head;
        qsizetype tail = 0;
        while (tail < oldCount - head && tail < newCount - head
               && m_lines[oldCount - 1 - tail] == lines[newCount - 1 - tail])
            ++tail;
        Pairs pairs;
        for (qsizetype i = 0; i < head; ++i)
            pairs.emplace_back(i, i);
        const qsizetype oldMid = oldCount - head - tail;
        const qsizetype newMid = newCount - head - tail;
        // Middles of equal length get no diff; the line-by-line pairing below covers them.
        if (oldMid > 0 && newMid > 0 && oldMid != newMid) {
            // The edit budget shrinks as the middle grows and is at most 1000: a middle of 200,000
            // lines in all allows 40,000,000 / 200,000 = 200 edits.
            const qsizetype budget = 40'000'000 / (oldMid + newMid);
            if (const auto mid = matchLines(m_lines.constData() + head, oldMid,
                                            lines.constData() + head, newMid,
                                            std::min<qsizetype>(1000, budget))) {
                for (const auto &[o, w] : *mid)
                    pairs.emplace_back(head + o, head + w);
            }
        }
        for (qsizetype i = 0; i < tail; ++i)
            pairs.emplace_back(oldCount - tail + i, newCount - tail + i);
        for (const auto &[o, w] : pairs) {
            oldLine[size_t(w)] = o;
            equal[size_t(w)] = true;
        }
        // Runs between equal lines that kept their number of lines pair up line by line.
        qsizetype prevOld = -1;
        qsizetype prevNew = -1;
        // The end sentinel closes the last run.
        pairs.emplace_back(oldCount, newCount);
        for (const auto &[o, w] : pairs) {
            // Example: old A B C D and new A X Y D pair (0, 0) and (3, 3). The run between holds
            // two lines on both sides, so X and Y stand for B and C.
            if (o - prevOld == w - prevNew) {
                for (qsizetype k = 1; k < w - prevNew; ++k)
                    oldLine[size_t(prevNew + k)] = prevOld + k;
            }
            prevOld = o;
            prevNew = w;
        }
    }

    std::vector<bool> kept(static_cast<size_t>(breaks), false);
    for (qsizetype j = 0; j < breaks; ++j) {
        const qsizetype o = oldLine[size_t(j)];
        // A new line's old counterpart gives its break only when that old line had a break after
        // it; the old last line has none, so o must be below oldBreaks.
        if (o >= 0 && o < oldBreaks) {
            forms[j] = m_forms.at(o);
            kept[size_t(j)] = true;
        }
    }
    // A break before an unchanged line is that line's old break even when the line before
    // it changed (two lines joined, a line removed).
    for (qsizetype j = 1; j < newCount; ++j) {
        const qsizetype o = oldLine[size_t(j)];
        if (equal[size_t(j)] && o > 0 && !kept[size_t(j - 1)])
            forms[j - 1] = m_forms.at(o - 1);
    }
    if (textLines)
        *textLines = std::move(lines);
    return forms;
}

std::optional<QString> LineEnds::write(QStringView text, Form newForm, LineEnds *written,
                                      const FileProgress &progress) const
{
    // Finding the forms is the first half of the work, writing the text out the second.
    const qsizetype n = text.size();
    ProgressSteps steps(progress, 2 * n);
    QList<quint64> lines;
    const std::optional<QByteArray> forms = matchForms(text, newForm, &lines, &steps);
    if (!forms)
        return std::nullopt;

    QString out;
    out.reserve(n + forms->size() / 8);
    const QChar *p = text.data();
    qsizetype start = 0;
    qsizetype j = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != u'\r' && p[i] != u'\n')
            continue;
        // Progress is polled only at breaks here, offset by n so the count runs on from the
        // matching half.
        if (!steps.at(n + i))
            return std::nullopt;
        out.append(p + start, i - start);
        // j follows the same splitting as matchForms(), so forms holds one entry for each break
        // met here.
        out.append(spelling(Form(forms->at(j++))));
        if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    out.append(p + start, n - start);
    if (!steps.finish())
        return std::nullopt;
    if (written) {
        LineEnds record;
        // The written table keeps the new hashes, so the next save matches by line again until
        // edit() drops them.
        record.m_lines = std::move(lines);
        record.m_forms = *forms;
        record.m_recorded = true;
        *written = std::move(record);
    }
    return out;
}

namespace {

constexpr char kFormLetters[] = "clrpab"; // in the order of LineEnds::Form

} // namespace

QString LineEnds::toText() const
{
    if (!m_recorded)
        return QString();
    // A recorded table always starts with "=", even with no breaks, which keeps it apart from the
    // "" of a table that records nothing.
    QString text = QStringLiteral("=");
    for (qsizetype i = 0; i < m_forms.size();) {
        qsizetype run = 1;
        // Runs of one form become a count and a letter: LF LF LF CR gives "=3l1r".
        while (i + run < m_forms.size() && m_forms.at(i + run) == m_forms.at(i))
            ++run;
        text += QString::number(run) + QLatin1Char(kFormLetters[int(m_forms.at(i))]);
        i += run;
    }
    return text;
}

std::optional<LineEnds> LineEnds::parse(QStringView text)
{
    LineEnds table;
    // Empty text gives a table that records nothing, matching toText().
    if (text.isEmpty())
        return table;
    if (text.front() != u'=')
        return std::nullopt;
    table.m_recorded = true;
    // -1 means that no digit has been seen since the last letter.
    qsizetype count = -1;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            count = std::max<qsizetype>(count, 0) * 10 + (c - u'0');
            // Counts past 2^31 are refused before they can grow further.
            if (count > (qsizetype(1) << 31))
                return std::nullopt;
            continue;
        }
        const char *letter = c < 0x80 ? std::strchr(kFormLetters, char(c)) : nullptr;
        // strchr would also find the terminating zero for c == 0, so that case is refused by name.
        // count < 1 rejects a letter with no digits and a zero run such as "0c".
        if (!letter || c == 0 || count < 1)
            return std::nullopt;
        // The letter's offset in kFormLetters is its Form value.
        table.m_forms.append(QByteArray(count, char(letter - kFormLetters)));
        count = -1;
    }
    // Digits with no letter after them make the text invalid.
    if (count >= 0)
        return std::nullopt;
    // The parsed table has forms but no hashes, so matchForms() follows it break for break.
    return table;
}
