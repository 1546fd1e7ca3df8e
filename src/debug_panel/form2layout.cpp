/*
 * Holds the debug panel's layout as a constant table, positions in twips, and hands it out as a
 * span. The builder finds a container among the widgets already made, so each frame's row must
 * stay ahead of the buttons inside it.
 */
#include "form2layout.h"

namespace {

namespace C = Form2Controls;
using namespace Form2Layout;

constexpr Look frame{.back = 0x000000, .fore = 0xFFFFFF};
// The builder sets no palette on buttons, so the default colours here have no effect on them.
constexpr Look button{};
constexpr Look note{.back = 0x000000, .fore = 0xFFFFFF, .border = false};

// The buttons are numbered 1, 2, 3, 5, 6 and 7; there never was a button 4.
constexpr ControlRow rows[] = {
    {C::Frame1, nullptr, 120, 120, 1695, 1335, &frame, "标签页"},
    {C::Command1, "Frame1", 120, 240, 1455, 375, &button, Caption::hideStrip},
    {C::Command2, "Frame1", 120, 720, 1455, 375, &button, Caption::onlyPageZero},
    {C::Frame2, nullptr, 120, 1560, 1695, 1215, &frame, "文本框"},
    {C::Command3, "Frame2", 120, 240, 1455, 375, &button, Caption::unlockBoxes},
    {C::Command5, "Frame2", 120, 720, 1455, 375, &button, Caption::restoreLocks},
    {C::Frame3, nullptr, 1920, 120, 1695, 1335, &frame, "状态栏"},
    {C::Command6, "Frame3", 120, 240, 1455, 375, &button, Caption::unlockStatus},
    {C::Command7, "Frame3", 120, 720, 1455, 375, &button, Caption::resetStatus},
    {C::Text1, nullptr, 1920, 1680, 1815, 375, &note, "更多功能尚未完善..."},
};

// Compares names, kinds and order at compile time; positions, captions and containers are not
// checked.
static_assert(rowsMatch(rows, C::all));

} // namespace

std::span<const ControlRow> Form2Layout::rows()
{
    // The qualifier reaches the table; plain rows would name this function. The table is static,
    // so the span stays valid for the whole run.
    return ::rows;
}
