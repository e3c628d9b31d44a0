#pragma once

#include <QtGlobal>

#include <functional>

// Called now and then with the work done so far; false cancels.
using FileProgress = std::function<bool(qint64 done, qint64 total)>;

// One stage [from, to) of a longer piece of work, as fractions of the whole. The stage counts
// in its own units; `whole` sees its share in the same units, so that a window deciding by
// the size of the work still can. Empty when `whole` is.
FileProgress progressPart(const FileProgress &whole, double from, double to);

// For a loop over many units: reports about every `step` units and remembers a cancel, so
// that the loop only asks `at(i)`.
class ProgressSteps
{
public:
    ProgressSteps(FileProgress progress, qint64 total, qint64 step = qint64(1) << 20);

    // False once the work is cancelled.
    bool at(qint64 done) { return !m_progress || done < m_next ? !m_cancelled : report(done); }
    bool finish() { return !m_progress ? true : report(m_total); }
    bool cancelled() const { return m_cancelled; }

private:
    bool report(qint64 done);

    FileProgress m_progress;
    qint64 m_total;
    qint64 m_step;
    qint64 m_next;
    bool m_cancelled = false;
};
