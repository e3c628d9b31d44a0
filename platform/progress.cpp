/*
 * Splits one progress callback into stages, and thins out calls from loops so that the callback is
 * not asked at every unit.
 */
#include "platform/progress.h"

#include <utility>

FileProgress progressPart(const FileProgress &whole, double from, double to)
{
    if (!whole)
        return {};
    return [whole, from, to](qint64 done, qint64 total) {
        // With from 0.5, to 1.0, total 100 and done 40, whole sees 100*0.5 + 40*0.5 = 70 of 100.
        return whole(qint64(double(total) * from + double(done) * (to - from)), total);
    };
}

ProgressSteps::ProgressSteps(FileProgress progress, qint64 total, qint64 step)
    : m_progress(std::move(progress)), m_total(total), m_step(step), m_next(0)
{
}

bool ProgressSteps::report(qint64 done)
{
    if (m_cancelled)
        return false;
    // The next threshold is one step past this report, whatever answer the callback gives.
    m_next = done + m_step;
    m_cancelled = !m_progress(done, m_total);
    return !m_cancelled;
}
