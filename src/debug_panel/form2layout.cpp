#include "form2layout.h"

namespace {

using enum ControlKind;
using namespace Form2Layout;

const Look frame{.back = 0x000000, .fore = 0xFFFFFF};
const Look button{};
const Look note{.back = 0x000000, .fore = 0xFFFFFF, .border = false};

// The buttons are numbered 1, 2, 3, 5, 6 and 7; there never was a button 4.
const ControlRow rows[] = {
    {"Frame1", Frame, nullptr, 120, 120, 1695, 1335, &frame, "标签页"},
    {"Command1", Button, "Frame1", 120, 240, 1455, 375, &button, Caption::hideStrip},
    {"Command2", Button, "Frame1", 120, 720, 1455, 375, &button, Caption::onlyPageZero},
    {"Frame2", Frame, nullptr, 120, 1560, 1695, 1215, &frame, "文本框"},
    {"Command3", Button, "Frame2", 120, 240, 1455, 375, &button, Caption::unlockBoxes},
    {"Command5", Button, "Frame2", 120, 720, 1455, 375, &button, Caption::restoreLocks},
    {"Frame3", Frame, nullptr, 1920, 120, 1695, 1335, &frame, "状态栏"},
    {"Command6", Button, "Frame3", 120, 240, 1455, 375, &button, Caption::unlockStatus},
    {"Command7", Button, "Frame3", 120, 720, 1455, 375, &button, Caption::resetStatus},
    {"Text1", TextBox, nullptr, 1920, 1680, 1815, 375, &note, "更多功能尚未完善..."},
};

} // namespace

std::span<const ControlRow> Form2Layout::rows()
{
    return ::rows;
}
