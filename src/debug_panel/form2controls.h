/*
 * Lists the debug panel's controls once and expands the list into typed compile-time names plus an
 * array in list order. The layout table is checked against that array, so adding, removing or
 * moving an entry here needs the same change in the layout's rows, or the build fails.
 */
#pragma once

#include "forms/controlname.h"

// The debug panel's controls, in the order of its layout.
#define QUORVIL_FORM2_CONTROLS(X)                                                                  \
    X(Frame1, FrameControl, Frame)                                                                 \
    X(Command1, QPushButton, Button)                                                               \
    X(Command2, QPushButton, Button)                                                               \
    X(Frame2, FrameControl, Frame)                                                                 \
    X(Command3, QPushButton, Button)                                                               \
    X(Command5, QPushButton, Button)                                                               \
    X(Frame3, FrameControl, Frame)                                                                 \
    X(Command6, QPushButton, Button)                                                               \
    X(Command7, QPushButton, Button)                                                               \
    X(Text1, TextBox, TextBox)

namespace Form2Controls {
// X(Command1, QPushButton, Button) becomes ControlName<QPushButton> Command1{"Command1",
// ControlKind::Button}, so the identifier is also the run-time object name.
QUORVIL_DESCRIBE_CONTROLS(QUORVIL_FORM2_CONTROLS)
} // namespace Form2Controls
