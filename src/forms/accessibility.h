#pragma once

#include "core/controlrow.h"

#include <span>

class Form;

namespace Accessibility {

// Makes the windows frames and the clickable labels and pictures pressable
// for assistive technology. Call once the QApplication exists, before the
// first window.
void install();

// What a screen reader speaks for a control that has no text of its own (a
// picture) or whose text does not tell what it is for (a status field).
struct ControlText
{
    ControlId control;
    const char *name;
    const char *description;
};

// Gives the window's controls their names and descriptions.
void describeControls(const Form &window, std::span<const ControlText> texts);

} // namespace Accessibility
