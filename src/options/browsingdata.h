#pragma once

#include <QString>

// The browsing data of the engine's profile: cookies, site storage and the
// cache, all in the profile folder. They are removed only while no browser
// instance holds the profile, under the profile's own lock, so no instance
// can start on the folder half-way.
class BrowsingData
{
public:
    struct Result
    {
        bool removed;
        QString message; // what happened, for the user
    };

    static Result remove();
};
