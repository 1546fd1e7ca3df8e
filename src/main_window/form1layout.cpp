/*
 * Describes the main window as one constant table with a row per control: name, parent, geometry
 * in twips, shared look, and first text or picture. The looks come first because the rows point at
 * them. A child names its parent by string, either a control or a tab page such as "SSTab1.page0",
 * and its coordinates count from that parent. Row order is stacking order, and parents stand
 * before their children. Form1's constructor fetches the table through rows() and hands it to
 * FormBuilder.
 */
#include "form1layout.h"

namespace {

namespace C = Form1Controls;

// The first text of the lower box on each of the ten tab pages.
constexpr const char *dots = "。。。。。。";

// Shared by the five toolbar pictures, from Home to the gear.
constexpr Look picture{.back = 0x000000, .fore = 0xFFFFFF};
// Rows with a line look give two end points in place of a position and a size: Line4 runs from
// (600, 120) to (600, 600), a vertical stroke 480 twips long.
constexpr Look toolbarLine{.fore = 0xE0E0E0};
constexpr Look searchBox{.back = 0x808080, .fore = 0xFFFFFF, .font = {"宋体", 14.25, true}};
// Black like the toolbar pictures, so the text GO stands on the same ground as they do.
constexpr Look goLabel{.back = 0x000000,
                       .fore = 0xFFFFFF,
                       .font = {"宋体", 21.75, true},
                       .align = Qt::AlignHCenter | Qt::AlignTop};
// For the four mem fields, which start hidden and locked; Form1::info_Click() shows them all but
// unlocks mem1 alone. They are 615 wide and placed 600 apart, so neighbours overlap by 15 twips.
constexpr Look statusField{.colours = Colours::Window};
// The menu frame reaches from 600 down to 2175, while the tab strip starts at 1200. Its row must
// therefore stay after SSTab1, or the strip would cover the lower part of the open menu.
constexpr Look settingsFrame{.back = 0x404040, .fore = 0xFFFFFF, .font = {"宋体", 14.25, true}};
// Used by bg0, which shares the tab strip's origin (120, 1200) and comes after it, so it blacks
// out the strip's top left corner, 735 by 255 twips.
constexpr Look blackBox{.back = 0x000000};
// Label1 covers 6720 to 7935 across and 4320 to 4815 down, wholly inside the tab strip's area, so
// moving its row after SSTab1 would bring it into view.
constexpr Look label1{.colours = Colours::Button, .align = Qt::AlignLeft | Qt::AlignTop};
// Has the same background as the settings frame, so the label does not stand out as a box.
constexpr Look menuLabel{.back = 0x404040,
                         .fore = 0xFFFFFF,
                         .font = {"宋体", 15.75, true},
                         .align = Qt::AlignLeft | Qt::AlignTop};
// Differs from menuLabel in alignment alone; info_box uses this one and homeset_box the other.
constexpr Look menuLabelCentred{.back = 0x404040,
                                .fore = 0xFFFFFF,
                                .font = {"宋体", 15.75, true},
                                .align = Qt::AlignHCenter | Qt::AlignTop};
constexpr Look menuPicture{.back = 0x000000, .fore = 0xFFFFFF};
constexpr Look menuLine{.fore = 0xFFFFFF};
// Sets nothing, so the strip keeps the defaults of Look; the row still needs a look to point at.
constexpr Look tabStrip{};
// Black and without a border, so the frame shows no edge around the page's boxes and pane.
constexpr Look pageFrame{.back = 0x000000, .border = false};
// Serves both the upper and the lower box of each page, so a change here alters twenty text boxes.
constexpr Look pageBox{.back = 0x000000, .fore = 0xFFFFFF, .border = false};
constexpr Look pane{};

// Back to front. Label1 lies behind the tab strip; bg0 and the settings menu
// lie in front of it. On page 0 the pane and the lower box lie directly on
// the tab page, in front of Frame1.
constexpr ControlRow rows[] = {
    {C::Home, nullptr, 120, 120, 450, 450, &picture, ":/pictures/home.xpm"},
    {C::Line4, nullptr, 600, 120, 600, 600, &toolbarLine, nullptr},
    {C::Image1, nullptr, 720, 120, 450, 450, &picture, ":/pictures/reload.xpm"},
    {C::Line3, nullptr, 1200, 120, 1200, 600, &toolbarLine, nullptr},
    {C::Image2, nullptr, 1320, 120, 450, 450, &picture, ":/pictures/back.xpm"},
    {C::Line5, nullptr, 1800, 120, 1800, 600, &toolbarLine, nullptr},
    {C::Image3, nullptr, 1920, 120, 450, 450, &picture, ":/pictures/forward.xpm"},
    {C::search_box, nullptr, 2520, 120, 10215, 495, &searchBox, "请输入网址或搜索内容"},
    {C::GO, nullptr, 12840, 120, 735, 495, &goLabel, "GO"},
    {C::Line2, nullptr, 13680, 120, 13680, 480, &toolbarLine, nullptr},
    {C::set, nullptr, 13920, 120, 450, 450, &picture, ":/pictures/gear.xpm"},
    {C::mem1, nullptr, 6840, 720, 615, 270, &statusField, "", Hidden, Locked},
    {C::mem2, nullptr, 7440, 720, 615, 270, &statusField, "", Hidden, Locked},
    {C::mem3, nullptr, 8040, 720, 615, 270, &statusField, "", Hidden, Locked},
    {C::mem4, nullptr, 8640, 720, 615, 270, &statusField, "", Hidden, Locked},
    {C::Label1, nullptr, 6720, 4320, 1215, 495, &label1, "Label1"},
    {C::SSTab1, nullptr, 120, 1200, 14295, 8295, &tabStrip, nullptr},
    {C::bg0, nullptr, 120, 1200, 735, 255, &blackBox, nullptr},
    {C::settings, nullptr, 12840, 600, 1695, 1575, &settingsFrame, "设置", Hidden},
    {C::homeset, "settings", 120, 360, 450, 450, &menuPicture, ":/pictures/home.xpm"},
    {C::homeset_box, "settings", 720, 360, 735, 375, &menuLabel, "主页"},
    {C::Line1, "settings", 120, 840, 1560, 840, &menuLine, nullptr},
    {C::info, "settings", 120, 960, 450, 450, &menuPicture, ":/pictures/info.xpm"},
    {C::info_box, "settings", 720, 960, 735, 495, &menuLabelCentred, "关于"},

    // The ten tab pages: a page frame holding an upper text box, a browser
    // pane and a lower text box. Page 2's lower box starts left of its frame
    // on purpose: the start of its text is clipped.
    // page 0
    {C::Frame1, "SSTab1.page0", 0, 240, 14295, 8055, &pageFrame, ""},
    {C::box0, "Frame1", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {C::Web1, "SSTab1.page0", 0, 600, 14295, 7335, &pane, ""},
    {C::url_tab0_box, "SSTab1.page0", 0, 8040, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 1
    {C::Frame2, "SSTab1.page1", 0, 240, 14295, 8055, &pageFrame, ""},
    {C::box1, "Frame2", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {C::Web2, "Frame2", 0, 360, 14295, 7335, &pane, ""},
    {C::url_tab1_box, "Frame2", 0, 7800, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 2
    {C::Frame3, "SSTab1.page2", 0, 240, 14415, 8055, &pageFrame, ""},
    {C::box2, "Frame3", 240, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {C::web3, "Frame3", 0, 360, 14295, 7335, &pane, ""},
    {C::url_tab2_box, "Frame3", -1200, 7920, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 3
    {C::Frame4, "SSTab1.page3", 0, 240, 14295, 8055, &pageFrame, ""},
    {C::box3, "Frame4", 0, 0, 9135, 255, &pageBox, "", Shown, Locked},
    {C::web4, "Frame4", 0, 360, 14295, 7335, &pane, ""},
    {C::url_tab3_box, "Frame4", 0, 7800, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 4
    {C::Frame5, "SSTab1.page4", 0, 240, 14295, 8055, &pageFrame, ""},
    {C::box4, "Frame5", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {C::Web5, "Frame5", 0, 360, 14295, 7335, &pane, ""},
    {C::url_tab4_box, "Frame5", 0, 7800, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 5
    {C::Frame6, "SSTab1.page5", 0, 240, 14295, 8055, &pageFrame, ""},
    {C::box5, "Frame6", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {C::Web6, "Frame6", 0, 360, 14295, 7335, &pane, ""},
    {C::url_tab5_box, "Frame6", 0, 7800, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 6
    {C::Frame7, "SSTab1.page6", 0, 240, 14295, 8055, &pageFrame, ""},
    {C::box6, "Frame7", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {C::Web7, "Frame7", 0, 360, 14295, 7335, &pane, ""},
    {C::url_tab6_box, "Frame7", 0, 7800, 7335, 270, &pageBox, dots, Shown, Editable},
    // page 7
    {C::Frame8, "SSTab1.page7", 0, 240, 14295, 8055, &pageFrame, ""},
    {C::box7, "Frame8", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {C::Web8, "Frame8", 0, 360, 14295, 7335, &pane, ""},
    {C::url_tab7_box, "Frame8", 0, 7800, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 8
    {C::Frame9, "SSTab1.page8", 0, 240, 14295, 8055, &pageFrame, ""},
    {C::box8, "Frame9", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {C::Web9, "Frame9", 0, 360, 14295, 7335, &pane, ""},
    {C::url_tab8_box, "Frame9", 0, 7800, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 9
    {C::Frame10, "SSTab1.page9", 0, 240, 14295, 8055, &pageFrame, ""},
    {C::box9, "Frame10", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {C::Web10, "Frame10", 0, 360, 14295, 7215, &pane, ""},
    {C::url_tab9_box, "Frame10", 0, 7680, 9255, 270, &pageBox, dots, Shown, Locked},
};

// Checks the table against the control list while compiling, so a control added to or taken from
// one side needs the same change on the other.
static_assert(rowsMatch(rows, C::all));

} // namespace

// The span refers to the constant table itself, which lives as long as the program, so callers may
// keep it without copying the rows.
std::span<const ControlRow> Form1Layout::rows()
{
    // The leading :: is needed: a plain rows would name this function, not the table above.
    return ::rows;
}
