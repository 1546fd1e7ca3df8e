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

    // The file that find looks at for path: a relative path taken against
    // the working directory, an absolute one as it is. Whoever searches and
    // then opens or starts the file uses this, so that both name the same
    // file whatever PATH holds. "" stays "".
    virtual QString absolutePath(const QString &path);
};
