#include "form1layout.h"

namespace {

using enum ControlKind;

constexpr const char *dots = "。。。。。。";

const Look picture{.back = 0x000000, .fore = 0xFFFFFF};
const Look toolbarLine{.fore = 0xE0E0E0};
const Look searchBox{.back = 0x808080, .fore = 0xFFFFFF, .font = {"宋体", 14.25, true}};
const Look goLabel{.back = 0x000000,
                   .fore = 0xFFFFFF,
                   .font = {"宋体", 21.75, true},
                   .align = Qt::AlignHCenter | Qt::AlignTop};
const Look statusField{.colours = Colours::Window};
const Look settingsFrame{.back = 0x404040, .fore = 0xFFFFFF, .font = {"宋体", 14.25, true}};
const Look blackBox{.back = 0x000000};
const Look label1{.colours = Colours::Button, .align = Qt::AlignLeft | Qt::AlignTop};
const Look menuLabel{.back = 0x404040,
                     .fore = 0xFFFFFF,
                     .font = {"宋体", 15.75, true},
                     .align = Qt::AlignLeft | Qt::AlignTop};
const Look menuLabelCentred{.back = 0x404040,
                            .fore = 0xFFFFFF,
                            .font = {"宋体", 15.75, true},
                            .align = Qt::AlignHCenter | Qt::AlignTop};
const Look menuPicture{.back = 0x000000, .fore = 0xFFFFFF};
const Look menuLine{.fore = 0xFFFFFF};
const Look tabStrip{};
const Look pageFrame{.back = 0x000000, .border = false};
const Look pageBox{.back = 0x000000, .fore = 0xFFFFFF, .border = false};
const Look pane{};

// Back to front. Label1 lies behind the tab strip; bg0 and the settings menu
// lie in front of it. On page 0 the pane and the lower box lie directly on
// the tab page, in front of Frame1.
const ControlRow rows[] = {
    {"Home", Image, nullptr, 120, 120, 450, 450, &picture, ":/pictures/home.xpm"},
    {"Line4", Line, nullptr, 600, 120, 600, 600, &toolbarLine, nullptr},
    {"Image1", Image, nullptr, 720, 120, 450, 450, &picture, ":/pictures/reload.xpm"},
    {"Line3", Line, nullptr, 1200, 120, 1200, 600, &toolbarLine, nullptr},
    {"Image2", Image, nullptr, 1320, 120, 450, 450, &picture, ":/pictures/back.xpm"},
    {"Line5", Line, nullptr, 1800, 120, 1800, 600, &toolbarLine, nullptr},
    {"Image3", Image, nullptr, 1920, 120, 450, 450, &picture, ":/pictures/forward.xpm"},
    {"search_box", TextBox, nullptr, 2520, 120, 10215, 495, &searchBox, "请输入网址或搜索内容"},
    {"GO", Label, nullptr, 12840, 120, 735, 495, &goLabel, "GO"},
    {"Line2", Line, nullptr, 13680, 120, 13680, 480, &toolbarLine, nullptr},
    {"set", Image, nullptr, 13920, 120, 450, 450, &picture, ":/pictures/gear.xpm"},
    {"mem1", TextBox, nullptr, 6840, 720, 615, 270, &statusField, "", Hidden, Locked},
    {"mem2", TextBox, nullptr, 7440, 720, 615, 270, &statusField, "", Hidden, Locked},
    {"mem3", TextBox, nullptr, 8040, 720, 615, 270, &statusField, "", Hidden, Locked},
    {"mem4", TextBox, nullptr, 8640, 720, 615, 270, &statusField, "", Hidden, Locked},
    {"Label1", Label, nullptr, 6720, 4320, 1215, 495, &label1, "Label1"},
    {"SSTab1", TabStrip, nullptr, 120, 1200, 14295, 8295, &tabStrip, nullptr},
    {"bg0", PictureBox, nullptr, 120, 1200, 735, 255, &blackBox, nullptr},
    {"settings", Frame, nullptr, 12840, 600, 1695, 1575, &settingsFrame, "设置", Hidden},
    {"homeset", Image, "settings", 120, 360, 450, 450, &menuPicture, ":/pictures/home.xpm"},
    {"homeset_box", Label, "settings", 720, 360, 735, 375, &menuLabel, "主页"},
    {"Line1", Line, "settings", 120, 840, 1560, 840, &menuLine, nullptr},
    {"info", Image, "settings", 120, 960, 450, 450, &menuPicture, ":/pictures/info.xpm"},
    {"info_box", Label, "settings", 720, 960, 735, 495, &menuLabelCentred, "关于"},

    // The ten tab pages: a page frame holding an upper text box, a browser
    // pane and a lower text box. Page 2's lower box starts left of its frame
    // on purpose: the start of its text is clipped.
    // page 0
    {"Frame1", Frame, "SSTab1.page0", 0, 240, 14295, 8055, &pageFrame, ""},
    {"box0", TextBox, "Frame1", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {"Web1", BrowserPane, "SSTab1.page0", 0, 600, 14295, 7335, &pane, ""},
    {"url_tab0_box", TextBox, "SSTab1.page0", 0, 8040, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 1
    {"Frame2", Frame, "SSTab1.page1", 0, 240, 14295, 8055, &pageFrame, ""},
    {"box1", TextBox, "Frame2", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {"Web2", BrowserPane, "Frame2", 0, 360, 14295, 7335, &pane, ""},
    {"url_tab1_box", TextBox, "Frame2", 0, 7800, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 2
    {"Frame3", Frame, "SSTab1.page2", 0, 240, 14415, 8055, &pageFrame, ""},
    {"box2", TextBox, "Frame3", 240, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {"web3", BrowserPane, "Frame3", 0, 360, 14295, 7335, &pane, ""},
    {"url_tab2_box", TextBox, "Frame3", -1200, 7920, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 3
    {"Frame4", Frame, "SSTab1.page3", 0, 240, 14295, 8055, &pageFrame, ""},
    {"box3", TextBox, "Frame4", 0, 0, 9135, 255, &pageBox, "", Shown, Locked},
    {"web4", BrowserPane, "Frame4", 0, 360, 14295, 7335, &pane, ""},
    {"url_tab3_box", TextBox, "Frame4", 0, 7800, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 4
    {"Frame5", Frame, "SSTab1.page4", 0, 240, 14295, 8055, &pageFrame, ""},
    {"box4", TextBox, "Frame5", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {"Web5", BrowserPane, "Frame5", 0, 360, 14295, 7335, &pane, ""},
    {"url_tab4_box", TextBox, "Frame5", 0, 7800, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 5
    {"Frame6", Frame, "SSTab1.page5", 0, 240, 14295, 8055, &pageFrame, ""},
    {"box5", TextBox, "Frame6", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {"Web6", BrowserPane, "Frame6", 0, 360, 14295, 7335, &pane, ""},
    {"url_tab5_box", TextBox, "Frame6", 0, 7800, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 6
    {"Frame7", Frame, "SSTab1.page6", 0, 240, 14295, 8055, &pageFrame, ""},
    {"box6", TextBox, "Frame7", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {"Web7", BrowserPane, "Frame7", 0, 360, 14295, 7335, &pane, ""},
    {"url_tab6_box", TextBox, "Frame7", 0, 7800, 7335, 270, &pageBox, dots, Shown, Editable},
    // page 7
    {"Frame8", Frame, "SSTab1.page7", 0, 240, 14295, 8055, &pageFrame, ""},
    {"box7", TextBox, "Frame8", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {"Web8", BrowserPane, "Frame8", 0, 360, 14295, 7335, &pane, ""},
    {"url_tab7_box", TextBox, "Frame8", 0, 7800, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 8
    {"Frame9", Frame, "SSTab1.page8", 0, 240, 14295, 8055, &pageFrame, ""},
    {"box8", TextBox, "Frame9", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {"Web9", BrowserPane, "Frame9", 0, 360, 14295, 7335, &pane, ""},
    {"url_tab8_box", TextBox, "Frame9", 0, 7800, 9255, 270, &pageBox, dots, Shown, Locked},
    // page 9
    {"Frame10", Frame, "SSTab1.page9", 0, 240, 14295, 8055, &pageFrame, ""},
    {"box9", TextBox, "Frame10", 0, 0, 9135, 270, &pageBox, "", Shown, Locked},
    {"Web10", BrowserPane, "Frame10", 0, 360, 14295, 7215, &pane, ""},
    {"url_tab9_box", TextBox, "Frame10", 0, 7680, 9255, 270, &pageBox, dots, Shown, Locked},
};

} // namespace

std::span<const ControlRow> Form1Layout::rows()
{
    return ::rows;
}
