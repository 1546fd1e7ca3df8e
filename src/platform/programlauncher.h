#pragma once

#include <QString>

// Starts a program as a process of its own and does not wait for it. The
// program is exactly the given path, started with no arguments and no shell,
// so spaces or shell characters in it are part of the file name. A bare name
// without a folder is looked up on PATH like a command; to start one given
// file, pass its absolute path. A program that cannot be started raises a
// RuntimeError.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;

    virtual void start(const QString &program);
};
