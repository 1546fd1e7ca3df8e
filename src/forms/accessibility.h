#pragma once

class QWidget;

namespace Accessibility {

// Gives the window's pictures and its clickable labels the names and
// descriptions that a screen reader speaks; a picture has no text of its own.
void describeControls(QWidget *window);

} // namespace Accessibility
