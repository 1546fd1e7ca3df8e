#pragma once

class WindowSlotBase;

// The program's windows by role, as one window reaches another: through its
// slot, never through its class, so no window depends on another's header.
// The program's start-up provides them.
class ProgramWindows
{
public:
    virtual ~ProgramWindows() = default;

    virtual WindowSlotBase &mainWindow() = 0;
    virtual WindowSlotBase &aboutWindow() = 0;
    virtual WindowSlotBase &debugPanel() = 0;

    // The program's windows; a RuntimeError when none are provided.
    static ProgramWindows &instance();

protected:
    static void provide(ProgramWindows *windows);
};
