#pragma once

#include <QList>

#include <functional>

// Delta debugging (ddmin) over the positions of a recorded sequence: finds a
// subsequence that still fails and from which no single chunk can be removed
// at the finest granularity, within a budget of trials.
class SequenceShrinker
{
public:
    using Trial = std::function<bool(const QList<int> &positions)>;

    SequenceShrinker(Trial stillFails, int maxTrials);

    QList<int> shrink(int length);
    int trials() const { return m_trials; }
    bool budgetExhausted() const { return m_trials >= m_maxTrials; }

private:
    bool fails(const QList<int> &positions);

    Trial m_stillFails;
    int m_maxTrials;
    int m_trials = 0;
};
