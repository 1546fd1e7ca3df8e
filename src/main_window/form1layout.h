#pragma once

#include "core/controlrow.h"
#include "forms/form1controls.h"

#include <QSize>

#include <span>

// The main window as designed: its client area and every control.
namespace Form1Layout {

constexpr int clientWidth = 14550; // twips
constexpr int clientHeight = 9510;

std::span<const ControlRow> rows();

} // namespace Form1Layout
