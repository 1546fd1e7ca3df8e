/*
 * Predicts, in plain data and without opening a window, what the program shows after each walk
 * action. apply clears the records of the last step, changes the state if the action's target can
 * be reached, and finally starts the program again if no window is left. snapshot writes that
 * state as strings under the keys the driver uses for the real windows, and abstractState folds it
 * into a short key. A selected tab of -1 means the model can't say which visible tab is selected;
 * adoptSelectedTab then fills the gap.
 */
#include "walkmodel.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// These button captions double as the panel's state: each names what the next click does, and
// clickPanel compares against them to choose the direction. They also go into the snapshot, so
// they have to equal the texts on the real buttons.
const QString hideStrip = QStringLiteral("隐藏整个sstab");
const QString showStrip = QStringLiteral("显示整个sstab");
const QString onlyTab0 = QStringLiteral("仅显示tab0");
const QString allTabs = QStringLiteral("显示所有标签页");
const QString unlockBoxes = QStringLiteral("解锁所有文本框");
const QString lockBoxes = QStringLiteral("锁定所有文本框");
const QString unlockFields = QStringLiteral("解锁所有状态栏");
const QString lockFields = QStringLiteral("锁定所有状态栏");
const QString dots = QStringLiteral("。。。。。。");

const QString debugPrompt =
    QStringLiteral("是否确定开启调试模式？注意：更改调试模式中任何数值皆可能令程序崩溃，"
                   "点击“是”表示您愿意承担调试模式带来的不稳定，如拒绝，请点击“否”");

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The page that holds a main-window text box, or -1 for the toolbar boxes.
int pageOf(const QString &control)
{
    if (control.startsWith(QLatin1String("box")))
        return control.mid(3).toInt();
    // A single digit is read, so "url_tab6_box" gives 6 and tab numbers have to stay below 10.
    if (control.startsWith(QLatin1String("url_tab")))
        return control.mid(7, 1).toInt();
    return -1;
}

bool ignoredInNumber(QChar c)
{
    // Blanks are skipped wherever they stand, so "1 2" counts as 12; a carriage return isn't among
    // them and ends the number.
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Radix numbers that fit 16 bits are 16-bit signed, those that fit 32 bits
// are 32-bit signed, longer ones keep their value.
double radixNumber(const QString &digits, int base)
{
    double value = 0;
    for (QChar c : digits) {
        const int d = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (d < 0 || d >= base)
            break;
        value = value * base + d;
    }
    // Hexadecimal ffff is 65535 and becomes -1, 8000 becomes -32768, while 10000 is 65536 and goes
    // on to the 32-bit test, which leaves it as it is.
    if (value <= 65535)
        return value >= 32768 ? value - 65536 : value;
    if (value <= 4294967295.0)
        return value >= 2147483648.0 ? value - 4294967296.0 : value;
    return value;
}

double roundHalfEven(double v)
{
    if (!std::isfinite(v))
        return v;
    const double down = std::floor(v);
    const double rest = v - down;
    if (rest > 0.5)
        return down + 1;
    if (rest < 0.5)
        return down;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5, with -3 below it,
    // gives -2.
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

const QStringList &WalkModel::mainWindowBoxes()
{
    static const QStringList names = [] {
        QStringList list;
        for (int i = 0; i < tabCount; ++i)
            list << QStringLiteral("box%1").arg(i);
        for (int i = 0; i < tabCount; ++i)
            list << QStringLiteral("url_tab%1_box").arg(i);
        list << QStringLiteral("search_box");
        return list;
    }();
    return names;
}

// Kept apart from the other boxes because the panel locks and unlocks the two groups separately.
const QStringList &WalkModel::statusFields()
{
    static const QStringList names = {QStringLiteral("mem1"), QStringLiteral("mem2"),
                                      QStringLiteral("mem3"), QStringLiteral("mem4")};
    return names;
}

WalkModel::WalkModel()
{
    reset();
}

// Matches the driver's restart: just the main window, freshly loaded, and empty step records.
// loadMain also sets the selected tab, which is why it isn't reset here.
void WalkModel::reset()
{
    m_main = MainWindow();
    m_panel = Panel();
    m_aboutLoaded = false;
    m_panesSentHome.clear();
    m_messageBoxes.clear();
    m_programEnds = 0;
    loadMain();
}

void WalkModel::loadMain()
{
    m_main = MainWindow();
    m_main.loaded = true;
    for (const QString &name : mainWindowBoxes()) {
        Box b;
        b.text = name.startsWith(QLatin1String("url_tab")) ? dots : QString();
        b.locked = name != QLatin1String("search_box") && name != QLatin1String("url_tab6_box");
        if (name == QLatin1String("search_box"))
            b.text = QStringLiteral("请输入网址或搜索内容");
        m_main.boxes.insert(name, b);
    }
    for (const QString &name : statusFields())
        m_main.boxes.insert(name, Box{QString(), true, false});
    m_main.tabVisible.fill(true);
    for (int i = 0; i < tabCount; ++i)
        m_main.tabCaption[i] = QStringLiteral("Tab %1").arg(i);
    m_selectedTab = 0;
}

// A newly opened panel shows its initial captions whatever the main window looks like. If Command1
// hid the strip and the panel was then closed, the reopened one offers to hide it again, and that
// click changes nothing on the strip.
void WalkModel::loadPanel()
{
    m_panel.loaded = true;
    m_panel.command1 = hideStrip;
    m_panel.command2 = onlyTab0;
    m_panel.command3 = unlockBoxes;
    m_panel.command6 = unlockFields;
    m_panel.command5Visible = false;
    m_panel.text1 = QStringLiteral("更多功能尚未完善...");
    m_panel.text1Locked = true;
}

// Lowers just the flag; the old contents stay behind until a load refills them, so the flag has to
// be checked before they are read.
void WalkModel::unload(const QString &window)
{
    if (window == QLatin1String("Form1"))
        m_main.loaded = false;
    else if (window == QLatin1String("Form2"))
        m_panel.loaded = false;
    else
        m_aboutLoaded = false;
}

// The program ends with its last window; the walk then starts it again.
void WalkModel::endProgramIfNoWindow()
{
    if (m_main.loaded || m_panel.loaded || m_aboutLoaded)
        return;
    // Closing a lone main window makes the count 1 and leaves a fresh one in its place, so apply
    // ends with at least one window loaded.
    ++m_programEnds;
    m_panel = Panel();
    loadMain();
}

// A selection that is still visible is kept. If it was hidden and a single tab remains, that one
// is taken: with tab 3 selected and just tab 0 left, the result is 0. With several left, or none,
// the model doesn't guess and stores -1.
void WalkModel::selectTabIfHidden()
{
    if (m_selectedTab >= 0 && m_main.tabVisible[m_selectedTab])
        return;
    const auto visible = std::count(m_main.tabVisible.begin(), m_main.tabVisible.end(), true);
    m_selectedTab = visible == 1
        ? int(std::find(m_main.tabVisible.begin(), m_main.tabVisible.end(), true)
              - m_main.tabVisible.begin())
        : -1;
}

// Takes the reported tab just when the model has none of its own. A definite prediction is kept,
// so a difference from the real window still shows.
void WalkModel::adoptSelectedTab(int index)
{
    if (m_selectedTab < 0 && index >= 0 && index < tabCount && m_main.tabVisible[index])
        m_selectedTab = index;
}

void WalkModel::apply(const WalkAction &action)
{
    m_panesSentHome.clear();
    m_messageBoxes.clear();
    m_programEnds = 0;

    switch (action.kind) {
    case WalkAction::Click:
        if (!reachable(action.window, action.control))
            break;
        if (action.window == QLatin1String("Form1"))
            clickMain(action.control, action.answer);
        else if (action.window == QLatin1String("Form2"))
            clickPanel(action.control);
        else
            clickAbout(action.control);
        break;
    case WalkAction::Type:
        type(action);
        break;
    case WalkAction::SelectTab:
        if (m_main.loaded && m_main.stripVisible && action.index >= 0 && action.index < tabCount
            && m_main.tabVisible[action.index])
            m_selectedTab = action.index;
        break;
    case WalkAction::PressKey:
        break;
    case WalkAction::Close:
        unload(action.window);
        break;
    case WalkAction::ShowMain:
        if (!m_main.loaded)
            loadMain();
        break;
    case WalkAction::SetCaption:
        if (m_main.loaded && action.index >= 0 && action.index < tabCount)
            m_main.tabCaption[action.index] = action.text;
        break;
    }
    // Has to come after the switch, since both the Close action and a click on cmdOK can unload
    // the last window.
    endProgramIfNoWindow();
}

// Tells whether a user could get at the control now. Names that no test singles out, such as Home
// and search_box, are reachable as long as the main window is loaded.
bool WalkModel::reachable(const QString &window, const QString &control) const
{
    if (window == QLatin1String("frmAbout"))
        return m_aboutLoaded;
    if (window == QLatin1String("Form2")) {
        if (!m_panel.loaded)
            return false;
        if (control == QLatin1String("Command5"))
            return m_panel.command5Visible;
        return true;
    }
    if (!m_main.loaded)
        return false;
    if (control == QLatin1String("info") || control == QLatin1String("info_box")
        || control == QLatin1String("homeset") || control == QLatin1String("homeset_box"))
        return m_main.settingsVisible;
    if (statusFields().contains(control))
        return m_main.boxes.value(control).visible;
    const int page = pageOf(control);
    // While the selected tab is -1, no page matches and the boxes on pages count as out of reach.
    if (page >= 0)
        return m_main.stripVisible && m_selectedTab == page;
    return true;
}

void WalkModel::clickMain(const QString &control, int answer)
{
    if (control == QLatin1String("Home"))
        homeClick();
    else if (control == QLatin1String("set"))
        m_main.settingsVisible = !m_main.settingsVisible;
    else if (control == QLatin1String("info"))
        infoClick(answer);
}

// Text in mem1 blocks Home altogether. Otherwise tab 0 is tried before tab 1, and a tab will do if
// it is hidden, in which case it is shown first, or if it still has its initial caption. With tab
// 0 visible and captioned "News" and tab 1 hidden, tab 1 appears and Web2 goes home. If both are
// visible with other captions, nothing happens. The selected tab stays as it was.
void WalkModel::homeClick()
{
    if (!m_main.boxes[QStringLiteral("mem1")].text.isEmpty())
        return;
    if (!m_main.tabVisible[0]) {
        m_main.tabVisible[0] = true;
        m_panesSentHome << QStringLiteral("Web1");
        return;
    }
    if (m_main.tabCaption[0] == QLatin1String("Tab 0")) {
        m_panesSentHome << QStringLiteral("Web1");
        return;
    }
    if (!m_main.tabVisible[1]) {
        m_main.tabVisible[1] = true;
        m_panesSentHome << QStringLiteral("Web2");
        return;
    }
    if (m_main.tabCaption[1] == QLatin1String("Tab 1"))
        m_panesSentHome << QStringLiteral("Web2");
}

// mem4 holds a click counter. Empty text reads as 0, so the first four clicks store 1 to 4 and
// open the about window, and the fifth raises the debug prompt. Typed values are rounded first:
// "3.4" still counts as 3, "3.5" already as 4.
void WalkModel::infoClick(int answer)
{
    Box &counter = m_main.boxes[QStringLiteral("mem4")];
    const double rounded = roundHalfEven(counterValue(counter.text));
    if (rounded < 4) {
        // The lower bound turns "-99999" into -32768, stored as -32767, and keeps an infinite
        // value out of the integer cast.
        const double n = std::max(rounded, -32768.0);
        counter.text = QString::number(qint64(n) + 1);
        showAbout();
        hideSettings();
        return;
    }
    m_messageBoxes << QStringLiteral("debug prompt");
    // 6 is Yes. The counter is left alone whatever the answer, so unless mem4 is changed the next
    // click prompts again.
    if (answer == 6) {
        m_main.tabVisible.fill(true);
        for (const QString &name : statusFields())
            m_main.boxes[name].visible = true;
        m_main.boxes[QStringLiteral("mem1")].locked = false;
        m_main.settingsVisible = true;
        if (!m_panel.loaded)
            loadPanel();
        return;
    }
    showAbout();
    hideSettings();
}

void WalkModel::clickPanel(const QString &control)
{
    // The panel's commands wait for a main window; they never load one.
    if (!m_main.loaded)
        return;
    if (control == QLatin1String("Command1")) {
        const bool hide = m_panel.command1 == hideStrip;
        m_main.stripVisible = !hide;
        m_panel.command1 = hide ? showStrip : hideStrip;
    } else if (control == QLatin1String("Command2")) {
        const bool onlyFirst = m_panel.command2 == onlyTab0;
        m_main.tabVisible.fill(!onlyFirst);
        m_main.tabVisible[0] = true;
        // Reads the new visibility, so it has to follow the changes above. Both directions also
        // bring the strip back and set Command1's caption to match it.
        selectTabIfHidden();
        m_main.stripVisible = true;
        m_panel.command1 = hideStrip;
        m_panel.command2 = onlyFirst ? allTabs : onlyTab0;
    } else if (control == QLatin1String("Command3")) {
        const bool unlock = m_panel.command3 == unlockBoxes;
        for (const QString &name : mainWindowBoxes())
            m_main.boxes[name].locked = !unlock;
        m_panel.text1Locked = !unlock;
        m_panel.command3 = unlock ? lockBoxes : unlockBoxes;
        m_panel.command5Visible = true;
    } else if (control == QLatin1String("Command5")) {
        // Locks more than the start state did, as search_box and url_tab6_box began unlocked.
        // Command3 keeps its caption, so after an unlock it still offers to lock.
        for (const QString &name : mainWindowBoxes())
            m_main.boxes[name].locked = true;
        m_panel.text1Locked = true;
        m_panel.command5Visible = false;
    } else if (control == QLatin1String("Command6")) {
        const bool unlock = m_panel.command6 == unlockFields;
        for (const QString &name : statusFields())
            m_main.boxes[name].locked = !unlock;
        m_panel.command6 = unlock ? lockFields : unlockFields;
    } else if (control == QLatin1String("Command7")) {
        // Emptying mem1 lets Home work again, and 0 in mem4 starts the count towards the debug
        // prompt afresh.
        m_main.boxes[QStringLiteral("mem1")].text = QString();
        for (const char *name : {"mem2", "mem3", "mem4"})
            m_main.boxes[QString::fromLatin1(name)].text = QStringLiteral("0");
    }
}

void WalkModel::clickAbout(const QString &control)
{
    if (control == QLatin1String("cmdOK"))
        unload(QStringLiteral("frmAbout"));
}

WalkModel::Box *WalkModel::box(const QString &window, const QString &control)
{
    // The test with contains matters: the index operator would add a missing name to the map, and
    // the snapshot would then report a box that doesn't exist.
    if (window == QLatin1String("Form1") && m_main.loaded && m_main.boxes.contains(control))
        return &m_main.boxes[control];
    return nullptr;
}

// A text box takes what is typed unless it is locked; control characters
// are not text and are dropped.
void WalkModel::type(const WalkAction &action)
{
    if (!reachable(action.window, action.control))
        return;
    QString typed;
    for (QChar c : action.text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            continue;
        typed += c;
    }
    if (action.window == QLatin1String("Form2")) {
        // If filtering leaves nothing, the old text stays even with replace, because selecting all
        // deletes nothing by itself.
        if (action.control != QLatin1String("Text1") || m_panel.text1Locked || typed.isEmpty())
            return;
        m_panel.text1 = action.replace ? typed : m_panel.text1 + typed;
        return;
    }
    Box *b = box(action.window, action.control);
    if (!b || b->locked || typed.isEmpty())
        return;
    b->text = action.replace ? typed : b->text + typed;
}

// Reads the number at the start of the text and ignores what follows: "12abc" gives 12, "abc"
// gives 0. A leading & marks radix input, so "&h1F" gives 31 and "&o17" gives 15; & with any other
// letter gives 0.
double WalkModel::counterValue(const QString &text)
{
    QString s;
    for (QChar c : text) {
        if (!ignoredInNumber(c))
            s += c;
    }
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar radix = s[1].toLower();
        if (radix == u'h')
            return radixNumber(s.mid(2), 16);
        if (radix == u'o')
            return radixNumber(s.mid(2), 8);
        return 0;
    }
    QByteArray number;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        number += char(s[i++].unicode());
    int digits = 0;
    while (i < s.size() && isAsciiDigit(s[i])) {
        number += char(s[i++].unicode());
        ++digits;
    }
    if (i < s.size() && s[i] == u'.') {
        number += '.';
        ++i;
        while (i < s.size() && isAsciiDigit(s[i])) {
            number += char(s[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // D works as an exponent mark like E and is written as e for strtod: "1d2" gives 100. The mark
    // counts only with digits after it, so "3e" stays 3.
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        QByteArray exponent = "e";
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exponent += char(s[j++].unicode());
        int expDigits = 0;
        while (j < s.size() && isAsciiDigit(s[j])) {
            exponent += char(s[j++].unicode());
            ++expDigits;
        }
        if (expDigits > 0)
            number += exponent;
    }
    return std::strtod(number.constData(), nullptr);
}

// A loaded window counts as shown, as the model knows no loaded but hidden state. Keys must match
// the driver's to the letter, and a window that isn't loaded adds just its first two.
WalkModel::Snapshot WalkModel::snapshot() const
{
    Snapshot s;
    s.insert(QStringLiteral("Form1.loaded"), flag(m_main.loaded));
    s.insert(QStringLiteral("Form1.shown"), flag(m_main.loaded));
    if (m_main.loaded) {
        s.insert(QStringLiteral("Form1.Caption"), QStringLiteral("Quorvil浏览器"));
        for (auto it = m_main.boxes.cbegin(); it != m_main.boxes.cend(); ++it) {
            const QString key = QStringLiteral("Form1.") + it.key();
            s.insert(key + QStringLiteral(".Text"), it->text);
            s.insert(key + QStringLiteral(".Locked"), flag(it->locked));
            s.insert(key + QStringLiteral(".Visible"), flag(it->visible));
        }
        s.insert(QStringLiteral("Form1.settings.Visible"), flag(m_main.settingsVisible));
        s.insert(QStringLiteral("Form1.SSTab1.Visible"), flag(m_main.stripVisible));
        for (int i = 0; i < tabCount; ++i) {
            s.insert(QStringLiteral("Form1.SSTab1.TabVisible(%1)").arg(i),
                     flag(m_main.tabVisible[i]));
            s.insert(QStringLiteral("Form1.SSTab1.TabCaption(%1)").arg(i), m_main.tabCaption[i]);
        }
        const QString selected =
            m_selectedTab >= 0 ? QString::number(m_selectedTab) : QStringLiteral("a visible tab");
        s.insert(QStringLiteral("Form1.SSTab1.selected"), selected);
        s.insert(QStringLiteral("Form1.SSTab1.pageInView"), selected);
    }

    s.insert(QStringLiteral("frmAbout.loaded"), flag(m_aboutLoaded));
    s.insert(QStringLiteral("frmAbout.shown"), flag(m_aboutLoaded));
    if (m_aboutLoaded) {
        s.insert(QStringLiteral("frmAbout.Caption"), QStringLiteral("关于 Quorvil浏览器"));
        s.insert(QStringLiteral("frmAbout.lblTitle"), QStringLiteral("Quorvil浏览器"));
        s.insert(QStringLiteral("frmAbout.lblVersion"), QStringLiteral("版本 3.0.0"));
        s.insert(QStringLiteral("frmAbout.lblDescription"), QStringLiteral("应用程序描述"));
        s.insert(QStringLiteral("frmAbout.cmdOK"), QStringLiteral("确定"));
    }

    s.insert(QStringLiteral("Form2.loaded"), flag(m_panel.loaded));
    s.insert(QStringLiteral("Form2.shown"), flag(m_panel.loaded));
    if (m_panel.loaded) {
        s.insert(QStringLiteral("Form2.Caption"), QStringLiteral("调试模式"));
        const QMap<QString, QString> captions = {
            {QStringLiteral("Command1"), m_panel.command1},
            {QStringLiteral("Command2"), m_panel.command2},
            {QStringLiteral("Command3"), m_panel.command3},
            {QStringLiteral("Command5"), QStringLiteral("恢复默认")},
            {QStringLiteral("Command6"), m_panel.command6},
            {QStringLiteral("Command7"), QStringLiteral("状态栏数值归零")},
        };
        for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
            const QString key = QStringLiteral("Form2.") + it.key();
            s.insert(key + QStringLiteral(".Caption"), it.value());
            const bool visible = it.key() != QLatin1String("Command5") || m_panel.command5Visible;
            s.insert(key + QStringLiteral(".Visible"), flag(visible));
            // The buttons are enabled just while a main window is loaded, the condition clickPanel
            // checks first.
            s.insert(key + QStringLiteral(".Enabled"), flag(m_main.loaded));
        }
        s.insert(QStringLiteral("Form2.Text1.Text"), m_panel.text1);
        s.insert(QStringLiteral("Form2.Text1.Locked"), flag(m_panel.text1Locked));
        s.insert(QStringLiteral("Form2.Text1.Visible"), flag(true));
    }

    s.insert(QStringLiteral("step.panesSentHome"), m_panesSentHome.join(u','));
    s.insert(QStringLiteral("step.messageBoxes"), m_messageBoxes.join(u','));
    s.insert(QStringLiteral("step.programEnds"), QString::number(m_programEnds));
    return s;
}

// Condenses the state into a string of flags. The texts of the boxes are left out, save for two
// that steer later clicks: whether mem1 is empty matters to Home, and the number in mem4 to the
// debug prompt.
QString WalkModel::abstractState() const
{
    QString state;
    state += flag(m_main.loaded) + flag(m_aboutLoaded) + flag(m_panel.loaded);
    if (m_main.loaded) {
        state += flag(m_main.settingsVisible) + flag(m_main.stripVisible) + u'|';
        for (bool v : m_main.tabVisible)
            state += flag(v);
        state += u'|';
        for (auto it = m_main.boxes.cbegin(); it != m_main.boxes.cend(); ++it)
            state += flag(it->locked) + flag(it->visible);
        state += u'|' + flag(m_main.boxes.value(QStringLiteral("mem1")).text.isEmpty());
        const double counter =
            roundHalfEven(counterValue(m_main.boxes.value(QStringLiteral("mem4")).text));
        // Clamping limits the number of keys: 40 and 5 share one, as do -300 and -2, while 3 and
        // 4, on either side of the prompt's limit, stay apart.
        state += QString::number(std::clamp(counter, -2.0, 5.0));
        state += u'|' + QString::number(m_selectedTab);
    }
    if (m_panel.loaded) {
        state += u'|' + flag(m_panel.command1 == hideStrip) + flag(m_panel.command2 == onlyTab0)
            + flag(m_panel.command3 == unlockBoxes) + flag(m_panel.command6 == unlockFields)
            + flag(m_panel.command5Visible) + flag(m_panel.text1Locked);
    }
    return state;
}
