#pragma once

// Unloads every loaded window and lets Qt destroy them, so that the next test
// starts with no window loaded.
void unloadAllWindows();

// Lets Qt destroy the windows that were closed.
void processDeletes();
