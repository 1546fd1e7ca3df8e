/*
 * Reduces a failing sequence of positions by trying parts of it and keeping any smaller part that
 * still fails. shrink tries single chunks first, then the list without one chunk, and cuts finer
 * when neither helps. Each attempt goes through fails, which counts it against the budget.
 */
#include "sequenceshrinker.h"

#include <algorithm>

SequenceShrinker::SequenceShrinker(Trial stillFails, int maxTrials)
    : m_stillFails(std::move(stillFails))
    , m_maxTrials(maxTrials)
{ }

bool SequenceShrinker::fails(const QList<int> &positions)
{
    // A spent budget counts as "does not fail", so shrink keeps the last list known to fail.
    if (budgetExhausted())
        return false;
    ++m_trials;
    return m_stillFails(positions);
}

QList<int> SequenceShrinker::shrink(int length)
{
    QList<int> current;
    for (int i = 0; i < length; ++i)
        current << i;
    int chunks = 2;
    while (current.size() >= 2 && !budgetExhausted()) {
        // Rounded up, so the last chunk may be shorter: 9 positions in 2 chunks give 5 and 4.
        const qsizetype chunkSize = (current.size() + chunks - 1) / chunks;
        bool reduced = false;
        for (qsizetype start = 0; start < current.size() && !reduced; start += chunkSize) {
            const QList<int> chunk = current.mid(start, chunkSize);
            if (chunk.size() < current.size() && fails(chunk)) {
                current = chunk;
                chunks = 2;
                reduced = true;
            }
        }
        for (qsizetype start = 0; start < current.size() && !reduced; start += chunkSize) {
            QList<int> complement = current.mid(0, start);
            complement << current.mid(start + chunkSize);
            if (!complement.isEmpty() && fails(complement)) {
                current = complement;
                chunks = std::max(chunks - 1, 2);
                reduced = true;
            }
        }
        if (reduced)
            continue;
        if (chunkSize == 1)
            break;
        chunks = int(std::min<qsizetype>(current.size(), qsizetype(chunks) * 2));
    }
    return current;
}
