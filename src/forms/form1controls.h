/*
 * Declares the main window's controls from a single list, giving each a typed name and collecting
 * them in one array. Spelling counts, because names are compared exactly: web3 and web4 begin in
 * lower case, unlike the other browser panes. Numbering is offset by one within a group: Frame1
 * goes with box0, Web1 and url_tab0_box, and Frame10 with box9, Web10 and url_tab9_box. The widget
 * classes are needed only as forward declarations, so including this list does not bring in their
 * headers.
 */
#pragma once

#include "controlname.h"

// The main window's controls, back to front as its layout has them. The
// debug panel writes some of them through ProgramWindows, knowing the main
// window only as a Form; so the description lives here, in the layer both
// windows build on, and the panel never includes the main window's header.
#define QUORVIL_FORM1_CONTROLS(X)                                                                  \
    X(Home, ClickLabel, Image)                                                                     \
    X(Line4, LineControl, Line)                                                                    \
    X(Image1, ClickLabel, Image)                                                                   \
    X(Line3, LineControl, Line)                                                                    \
    X(Image2, ClickLabel, Image)                                                                   \
    X(Line5, LineControl, Line)                                                                    \
    X(Image3, ClickLabel, Image)                                                                   \
    X(search_box, TextBox, TextBox)                                                                \
    X(GO, ClickLabel, Label)                                                                       \
    X(Line2, LineControl, Line)                                                                    \
    X(set, ClickLabel, Image)                                                                      \
    X(mem1, TextBox, TextBox)                                                                      \
    X(mem2, TextBox, TextBox)                                                                      \
    X(mem3, TextBox, TextBox)                                                                      \
    X(mem4, TextBox, TextBox)                                                                      \
    X(Label1, ClickLabel, Label)                                                                   \
    X(SSTab1, TabStrip, TabStrip)                                                                  \
    X(bg0, QLabel, PictureBox)                                                                     \
    X(settings, FrameControl, Frame)                                                               \
    X(homeset, ClickLabel, Image)                                                                  \
    X(homeset_box, ClickLabel, Label)                                                              \
    X(Line1, LineControl, Line)                                                                    \
    X(info, ClickLabel, Image)                                                                     \
    X(info_box, ClickLabel, Label)                                                                 \
    X(Frame1, FrameControl, Frame)                                                                 \
    X(box0, TextBox, TextBox)                                                                      \
    X(Web1, BrowserPane, BrowserPane)                                                              \
    X(url_tab0_box, TextBox, TextBox)                                                              \
    X(Frame2, FrameControl, Frame)                                                                 \
    X(box1, TextBox, TextBox)                                                                      \
    X(Web2, BrowserPane, BrowserPane)                                                              \
    X(url_tab1_box, TextBox, TextBox)                                                              \
    X(Frame3, FrameControl, Frame)                                                                 \
    X(box2, TextBox, TextBox)                                                                      \
    X(web3, BrowserPane, BrowserPane)                                                              \
    X(url_tab2_box, TextBox, TextBox)                                                              \
    X(Frame4, FrameControl, Frame)                                                                 \
    X(box3, TextBox, TextBox)                                                                      \
    X(web4, BrowserPane, BrowserPane)                                                              \
    X(url_tab3_box, TextBox, TextBox)                                                              \
    X(Frame5, FrameControl, Frame)                                                                 \
    X(box4, TextBox, TextBox)                                                                      \
    X(Web5, BrowserPane, BrowserPane)                                                              \
    X(url_tab4_box, TextBox, TextBox)                                                              \
    X(Frame6, FrameControl, Frame)                                                                 \
    X(box5, TextBox, TextBox)                                                                      \
    X(Web6, BrowserPane, BrowserPane)                                                              \
    X(url_tab5_box, TextBox, TextBox)                                                              \
    X(Frame7, FrameControl, Frame)                                                                 \
    X(box6, TextBox, TextBox)                                                                      \
    X(Web7, BrowserPane, BrowserPane)                                                              \
    X(url_tab6_box, TextBox, TextBox)                                                              \
    X(Frame8, FrameControl, Frame)                                                                 \
    X(box7, TextBox, TextBox)                                                                      \
    X(Web8, BrowserPane, BrowserPane)                                                              \
    X(url_tab7_box, TextBox, TextBox)                                                              \
    X(Frame9, FrameControl, Frame)                                                                 \
    X(box8, TextBox, TextBox)                                                                      \
    X(Web9, BrowserPane, BrowserPane)                                                              \
    X(url_tab8_box, TextBox, TextBox)                                                              \
    X(Frame10, FrameControl, Frame)                                                                \
    X(box9, TextBox, TextBox)                                                                      \
    X(Web10, BrowserPane, BrowserPane)                                                             \
    X(url_tab9_box, TextBox, TextBox)

namespace Form1Controls {
// X(Web1, BrowserPane, BrowserPane) becomes ControlName<BrowserPane> Web1{"Web1",
// ControlKind::BrowserPane}. Renaming an entry therefore also changes the object name looked up at
// run time and, for a clickable control, the "<name>_Click" shown in error messages. The array
// keeps only the ControlId part of each entry, without its class, in list order, which is the
// order rowsMatch compares. The namespace is needed because the debug panel has its own Frame1,
// Frame2 and Frame3. The builder makes no BrowserPane itself, so building these rows takes an
// ExtraKind for that kind.
QUORVIL_DESCRIBE_CONTROLS(QUORVIL_FORM1_CONTROLS)
} // namespace Form1Controls
