#pragma once

#include "core/controlrow.h"
#include "frmaboutcontrols.h"

#include <span>

// The About window as designed.
namespace FrmAboutLayout {

constexpr int clientWidth = 5730; // twips
constexpr int clientHeight = 3555;

std::span<const ControlRow> rows();

} // namespace FrmAboutLayout
