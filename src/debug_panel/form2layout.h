#pragma once

#include "app/controlrow.h"

#include <QPoint>

#include <span>

// The debug panel as designed.
namespace Form2Layout {

constexpr int clientWidth = 3765; // twips
constexpr int clientHeight = 2835;
// Where the client area's top-left corner is stored, in pixels.
constexpr QPoint storedPosition{1549, 800};

std::span<const ControlRow> rows();

} // namespace Form2Layout
