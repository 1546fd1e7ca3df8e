#include "frmaboutlayout.h"

namespace {

using enum ControlKind;

const Look text{.back = 0x000000, .fore = 0xFFFFFF, .align = Qt::AlignLeft | Qt::AlignTop};
const Look icon{.back = 0x000000, .border = false};
const Look thinRule{.fore = 0x808080, .lineWidth = 1};
const Look thickRule{.fore = 0x808080, .lineWidth = 2};
const Look okLabel{.back = 0x000000,
                   .fore = 0xFFFFFF,
                   .font = {"宋体", 14.25, true},
                   .align = Qt::AlignHCenter | Qt::AlignTop};

// The first rule begins 600 twips left of the window on purpose: its start
// is clipped at the window's edge.
const ControlRow rows[] = {
    {"picIcon", PictureBox, nullptr, 240, 240, 450, 450, &icon, ":/pictures/emblem.xpm"},
    {"lblTitle", Label, nullptr, 1050, 240, 3885, 480, &text, "应用程序标题"},
    {"lblVersion", Label, nullptr, 1050, 780, 3885, 225, &text, "版本"},
    {"lblDescription", Label, nullptr, 1050, 1125, 3885, 1170, &text, "应用程序描述"},
    {"Line1(1)", Line, nullptr, -600, 2400, 4964, 2400, &thinRule, nullptr},
    {"Line1(0)", Line, nullptr, 105, 2460, 5654, 2460, &thickRule, nullptr},
    {"cmdOK", Label, nullptr, 4080, 2880, 1575, 375, &okLabel, "确定"},
};

} // namespace

std::span<const ControlRow> FrmAboutLayout::rows()
{
    return ::rows;
}
