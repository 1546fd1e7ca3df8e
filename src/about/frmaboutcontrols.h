#pragma once

#include "forms/controlname.h"

// The About window's controls, in the order of its layout. The two rules are
// the elements of one control array, so their names are not identifiers.
namespace FrmAboutControls {
inline constexpr ControlName<QLabel> picIcon{"picIcon", ControlKind::PictureBox};
inline constexpr ControlName<ClickLabel> lblTitle{"lblTitle", ControlKind::Label};
inline constexpr ControlName<ClickLabel> lblVersion{"lblVersion", ControlKind::Label};
inline constexpr ControlName<ClickLabel> lblDescription{"lblDescription", ControlKind::Label};
inline constexpr ControlName<LineControl> Line1_1{"Line1(1)", ControlKind::Line};
inline constexpr ControlName<LineControl> Line1_0{"Line1(0)", ControlKind::Line};
inline constexpr ControlName<ClickLabel> cmdOK{"cmdOK", ControlKind::Label};
inline constexpr ControlId all[] = {picIcon, lblTitle, lblVersion, lblDescription,
                                    Line1_1, Line1_0,  cmdOK};
} // namespace FrmAboutControls
