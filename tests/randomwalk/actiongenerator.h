#pragma once

#include "walkaction.h"

#include <QStringList>

#include <random>

// Seeded random user actions. The same seed gives the same actions, whatever
// state the program is in, so a run can be repeated from its seed alone.
class ActionGenerator
{
public:
    explicit ActionGenerator(quint64 seed);

    WalkAction next();
    QString randomText();

private:
    int below(int bound);
    bool chance(double probability);
    template<class List>
    auto pick(const List &list)
    {
        return list.at(below(int(list.size())));
    }
    int answer();

    std::mt19937_64 m_random;
};
