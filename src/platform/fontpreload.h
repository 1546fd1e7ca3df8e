#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own while the
// application connects to the display, so that the first window's texts find
// it ready. On a system whose fonts need no configuration it does nothing.
//
// Make it just before the QApplication and wait() just after: the toolkit
// reads the same configuration at its first text, and when two threads
// reach it at once both build it and one is thrown away.
class FontPreload
{
public:
    FontPreload();
    ~FontPreload();

    FontPreload(const FontPreload &) = delete;
    FontPreload &operator=(const FontPreload &) = delete;

    void wait();

private:
    std::thread m_thread;
};
