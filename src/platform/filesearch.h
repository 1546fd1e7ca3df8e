#pragma once

#include <QString>

// The platform's file search: the name of the ordinary file at path, or ""
// when there is none. A path that cannot be searched at all (empty, holding
// a NUL, too long, not accessible) raises a RuntimeError.
class FileSearch
{
public:
    virtual ~FileSearch() = default;

    virtual QString find(const QString &path);
};
