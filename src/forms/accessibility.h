#pragma once

class QWidget;

namespace Accessibility {

// Makes the windows frames and the clickable labels and pictures pressable
// for assistive technology. Call once the QApplication exists, before the
// first window.
void install();

// Gives the window's pictures, its clickable labels and its status fields
// the names and descriptions that a screen reader speaks; a picture has no
// text of its own.
void describeControls(QWidget *window);

} // namespace Accessibility
