#pragma once

#include "core/controlrow.h"
#include "form2controls.h"

#include <QPoint>

#include <span>

// The debug panel as designed.
namespace Form2Layout {

constexpr int clientWidth = 3765; // twips
constexpr int clientHeight = 2835;
// Where the client area's top-left corner is stored, in pixels.
constexpr QPoint storedPosition{1549, 800};

// The commands' captions. A command tells its state by its caption, so the
// layout, Load and the handlers all take them from here.
namespace Caption {
inline constexpr char hideStrip[] = "隐藏整个sstab";
inline constexpr char showStrip[] = "显示整个sstab";
inline constexpr char onlyPageZero[] = "仅显示tab0";
inline constexpr char allPages[] = "显示所有标签页";
inline constexpr char unlockBoxes[] = "解锁所有文本框";
inline constexpr char lockBoxes[] = "锁定所有文本框";
inline constexpr char restoreLocks[] = "恢复默认";
inline constexpr char unlockStatus[] = "解锁所有状态栏";
inline constexpr char lockStatus[] = "锁定所有状态栏";
inline constexpr char resetStatus[] = "状态栏数值归零";
} // namespace Caption

std::span<const ControlRow> rows();

} // namespace Form2Layout
