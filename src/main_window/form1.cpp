#include "form1.h"

#include "browser/browserpane.h"
#include "controls/clicklabel.h"
#include "controls/framecontrol.h"
#include "controls/tabstrip.h"
#include "controls/textbox.h"
#include "core/appidentity.h"
#include "core/twips.h"
#include "form1layout.h"
#include "forms/accessibility.h"
#include "forms/errorguard.h"
#include "forms/formbuilder.h"
#include "forms/programwindows.h"
#include "forms/windowslot.h"
#include "platform/msgbox.h"
#include "platform/numberatstart.h"

#include <cmath>

namespace {

namespace C = Form1Controls;

constexpr int aboutThreshold = 5;

const char debugPrompt[] = "是否确定开启调试模式？注意：更改调试模式中任何数值皆可能令程序崩溃，"
                           "点击“是”表示您愿意承担调试模式带来的不稳定，如拒绝，请点击“否”";

// The About counter as a 16-bit number: the nearest whole number of the text,
// a half going to the even neighbour. A count too large to advance within 16
// bits counts as the threshold, so the click offers debug mode; one below the
// 16-bit range counts as its lowest value.
int advancedCount(const QString &text)
{
    const double value = std::nearbyint(NumberAtStart::read(text));
    if (!(value <= 32766))
        return aboutThreshold;
    const auto n = static_cast<qint16>(value < -32768 ? -32768 : value);
    return n + 1;
}

const Accessibility::ControlText accessibleTexts[] = {
    {C::Home, "主页", "在第一个标签页中打开主页"},
    {C::Image1, "刷新", "工具栏上的刷新图标"},
    {C::Image2, "后退", "工具栏上的后退图标"},
    {C::Image3, "前进", "工具栏上的前进图标"},
    {C::set, "设置", "打开或关闭设置菜单"},
    {C::homeset, "主页", "设置菜单中的主页图标"},
    {C::info, "关于", "打开关于窗口"},
    {C::mem1, "主页锁", "有文字时主页图标不起作用"},
    {C::mem2, "状态栏二", "没有特别用途的状态栏"},
    {C::mem3, "状态栏三", "没有特别用途的状态栏"},
    {C::mem4, "关于计数器", "关于项被点击的次数，第五次起询问是否开启调试模式"},
};

// The main window's panes come from the browser component.
const FormBuilder::ExtraKind paneKind[] = {
    {ControlKind::BrowserPane,
     [](QWidget *container) -> QWidget * { return new BrowserPane(container); }},
};

} // namespace

Form1::Form1()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppIdentity::title());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setBackground(Qt::black);
    setFixedSize(Twips::size(Form1Layout::clientWidth, Form1Layout::clientHeight));
    FormBuilder::build(this, Form1Layout::rows(), paneKind);

    setPlacement(Placement::Centred);

    ErrorGuard::connectClick(this, C::Home, &Form1::Home_Click);
    ErrorGuard::connectClick(this, C::set, &Form1::set_Click);
    ErrorGuard::connectClick(this, C::info, &Form1::info_Click);
    control(C::search_box)->setFocus();
    Accessibility::describeControls(*this, accessibleTexts);
}

TabStrip *Form1::SSTab1() const
{
    return control(C::SSTab1);
}

FrameControl *Form1::settings() const
{
    return control(C::settings);
}

// The house prefers page 0's pane and falls back to page 1's; a hidden page
// it settles on is made visible first. Any text in mem1 switches it off.
void Form1::Home_Click()
{
    if (control(C::mem1)->text() != QString())
        return;
    if (!SSTab1()->TabVisible(0)) {
        SSTab1()->setTabVisible(0, true);
        control(C::Web1)->GoHome();
        return;
    }
    if (SSTab1()->TabCaption(0) == QStringLiteral("Tab 0")) {
        control(C::Web1)->GoHome();
        return;
    }
    if (!SSTab1()->TabVisible(1)) {
        SSTab1()->setTabVisible(1, true);
        control(C::Web2)->GoHome();
        return;
    }
    if (SSTab1()->TabCaption(1) == QStringLiteral("Tab 1"))
        control(C::Web2)->GoHome();
}

void Form1::set_Click()
{
    settings()->setVisible(settings()->isHidden());
}

// The About entry counts its clicks in mem4; the fifth and every later click
// offers debug mode instead of the About window.
void Form1::info_Click()
{
    const int m = advancedCount(control(C::mem4)->text());
    if (m < aboutThreshold) {
        control(C::mem4)->setText(QString::number(m));
        ProgramWindows::instance().aboutWindow().show();
        settings()->setVisible(false);
        return;
    }
    if (MsgBox::show(QString::fromUtf8(debugPrompt), MsgBox::YesNo, QStringLiteral("warning!!!"))
        == MsgBox::Yes) {
        for (qint16 i = 0; i < TabStrip::tabCount; ++i)
            SSTab1()->setTabVisible(i, true);
        for (const ControlName<TextBox> &field : {C::mem1, C::mem2, C::mem3, C::mem4})
            control(field)->setVisible(true);
        control(C::mem1)->setLocked(false);
        settings()->setVisible(true);
        ProgramWindows::instance().debugPanel().show();
        return;
    }
    ProgramWindows::instance().aboutWindow().show();
    settings()->setVisible(false);
}
