#pragma once

#include <QDeadlineTimer>
#include <QtGlobal>

// How long a page is not asked again after the user said no to its dialog:
// a second, twice as long after each further no in a row, 32 s at most. The
// first freeCancels noes in a row cost nothing.
class CancelBackoff
{
public:
    explicit CancelBackoff(int freeCancels = 0)
        : m_free(freeCancels)
    { }

    // Whether the page waits out a quiet period now, and for how long yet.
    bool quiet() const { return !m_quiet.hasExpired(); }
    qint64 remainingMs() const { return m_quiet.remainingTime(); }

    void cancelled()
    {
        if (++m_cancelled > m_free)
            m_quiet.setRemainingTime(qMin(longestMs, firstMs << qMin(m_cancelled - m_free - 1, 5)));
    }

    // A yes, or a new page: the count starts over.
    void reset()
    {
        m_cancelled = 0;
        m_quiet = QDeadlineTimer();
    }

private:
    static constexpr int firstMs = 1000;
    static constexpr int longestMs = 32000;

    int m_free;
    int m_cancelled = 0;
    QDeadlineTimer m_quiet;
};
