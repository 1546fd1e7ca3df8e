/*
 * Holds the About window's design as a constant table, measured in twips, which the window's
 * constructor hands to FormBuilder.
 */
#include "frmaboutlayout.h"

namespace {

namespace C = FrmAboutControls;

// The rows keep the addresses of these looks, so the looks must live as long as the table; at
// namespace scope they do.
constexpr Look text{.back = 0x000000, .fore = 0xFFFFFF, .align = Qt::AlignLeft | Qt::AlignTop};
constexpr Look icon{.back = 0x000000, .border = false};
constexpr Look thinRule{.fore = 0x808080, .lineWidth = 1};
constexpr Look thickRule{.fore = 0x808080, .lineWidth = 2};
constexpr Look okLabel{.back = 0x000000,
                       .fore = 0xFFFFFF,
                       .font = {"宋体", 14.25, true},
                       .align = Qt::AlignHCenter | Qt::AlignTop};

// The first rule begins 600 twips left of the window on purpose: its start
// is clipped at the window's edge.
constexpr ControlRow rows[] = {
    {C::picIcon, nullptr, 240, 240, 450, 450, &icon, ":/pictures/emblem.xpm"},
    {C::lblTitle, nullptr, 1050, 240, 3885, 480, &text, "应用程序标题"},
    {C::lblVersion, nullptr, 1050, 780, 3885, 225, &text, "版本"},
    {C::lblDescription, nullptr, 1050, 1125, 3885, 1170, &text, "应用程序描述"},
    {C::Line1_1, nullptr, -600, 2400, 4964, 2400, &thinRule, nullptr},
    {C::Line1_0, nullptr, 105, 2460, 5654, 2460, &thickRule, nullptr},
    {C::cmdOK, nullptr, 4080, 2880, 1575, 375, &okLabel, "确定"},
};

// Compilation stops when the table and the control list disagree, so change both together.
static_assert(rowsMatch(rows, C::all));

} // namespace

std::span<const ControlRow> FrmAboutLayout::rows()
{
    // The leading :: reaches the table; plain rows would name this function.
    return ::rows;
}
