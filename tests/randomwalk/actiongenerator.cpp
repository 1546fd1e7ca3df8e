/*
 * Turns a stream of seeded random numbers into user actions for the random walk. next draws an
 * answer for a possible message box, then one roll that picks the kind of action by weight, then
 * what that kind needs: a window, a control, a text or an index. Control names come from the lists
 * at the top and typed texts from randomText. All draws go through below and chance to the one
 * engine m_random, so adding, removing or reordering a draw shifts what the later draws of the
 * same seed get.
 */
#include "actiongenerator.h"

#include "about/frmaboutcontrols.h"
#include "debug_panel/form2controls.h"
#include "forms/form1controls.h"
#include "walkmodel.h"

#include <initializer_list>

namespace {

namespace Main = Form1Controls;
namespace Panel = Form2Controls;
namespace About = FrmAboutControls;

// Keeps just the name of each ControlId, in the given order, because a WalkAction refers to its
// control by text.
QStringList names(std::initializer_list<ControlId> controls)
{
    QStringList list;
    for (const ControlId &control : controls)
        list.append(QString::fromLatin1(control.name));
    return list;
}

const QStringList mainControls = names(
    {Main::Home,        Main::Line4,        Main::Image1,       Main::Line3,       Main::Image2,
     Main::Line5,       Main::Image3,       Main::search_box,   Main::GO,          Main::Line2,
     Main::set,         Main::mem1,         Main::mem2,         Main::mem3,        Main::mem4,
     Main::settings,    Main::SSTab1,       Main::bg0,          Main::Label1,      Main::homeset,
     Main::homeset_box, Main::Line1,        Main::info,         Main::info_box,    Main::Frame1,
     Main::Frame2,      Main::Frame3,       Main::Frame4,       Main::Frame5,      Main::Frame6,
     Main::Frame7,      Main::Frame8,       Main::Frame9,       Main::Frame10,     Main::Web1,
     Main::Web2,        Main::web3,         Main::web4,         Main::Web5,        Main::Web6,
     Main::Web7,        Main::Web8,         Main::Web9,         Main::Web10,       Main::box0,
     Main::box5,        Main::url_tab0_box, Main::url_tab2_box, Main::url_tab6_box});

const QStringList panelControls =
    names({Panel::Frame1, Panel::Frame2, Panel::Frame3, Panel::Text1});

// Kept apart from panelControls so that next can weight them differently: 200 rolls in 1000 go to
// these commands and 10 to the other controls of Form2.
const QStringList panelCommands = names({Panel::Command1, Panel::Command2, Panel::Command3,
                                         Panel::Command5, Panel::Command6, Panel::Command7});

const QStringList aboutControls = names({About::picIcon, About::lblTitle, About::lblVersion,
                                         About::lblDescription, About::Line1_0, About::Line1_1});

const QStringList windowNames = {QStringLiteral("Form1"), QStringLiteral("frmAbout"),
                                 QStringLiteral("Form2")};

// Pieces that the About counter and the Home lock read in interesting ways.
const QStringList fragments = {
    QStringLiteral("0"),        QStringLiteral("1"),           QStringLiteral("3"),
    QStringLiteral("4"),        QStringLiteral("5"),           QStringLiteral("12"),
    QStringLiteral("-7"),       QStringLiteral("+2"),          QStringLiteral("- 3"),
    QStringLiteral("1 2"),      QStringLiteral("2.5"),         QStringLiteral("3.5"),
    QStringLiteral("4.5"),      QStringLiteral("-2.5"),        QStringLiteral("3.4999"),
    QStringLiteral("1,5"),      QStringLiteral(".5"),          QStringLiteral("-.5"),
    QStringLiteral("."),        QStringLiteral("+"),           QStringLiteral("--1"),
    QStringLiteral("&H"),       QStringLiteral("&HFFFF"),      QStringLiteral("&h7fff"),
    QStringLiteral("&H8000"),   QStringLiteral("&HFFFD"),      QStringLiteral("&hfffffffe"),
    QStringLiteral("&H12345"),  QStringLiteral("&H1FFFFFFFF"), QStringLiteral("&O17"),
    QStringLiteral("&o177777"), QStringLiteral("&O8"),         QStringLiteral("&Z1"),
    QStringLiteral("&"),        QStringLiteral("1e3"),         QStringLiteral("1E-3"),
    QStringLiteral("4D0"),      QStringLiteral("1e"),          QStringLiteral("2e+"),
    QStringLiteral("9e999"),    QStringLiteral("-9e999"),      QStringLiteral("32766"),
    QStringLiteral("32767"),    QStringLiteral("-32768"),      QStringLiteral("-32769"),
    QStringLiteral("-40000.5"), QStringLiteral("65536"),       QStringLiteral("3abc"),
    QStringLiteral("abc"),      QStringLiteral(" "),           QStringLiteral("  "),
    QStringLiteral("浏览器"),   QStringLiteral("调试"),        QStringLiteral("４"),
    QStringLiteral("\u3000"),   QStringLiteral("\u00A0"),      QStringLiteral("\u200B"),
    QStringLiteral("𠀀"),       QStringLiteral("\t"),          QStringLiteral("\n"),
    QStringLiteral("\r"),       QStringLiteral("\x01"),        QStringLiteral("\x1b"),
    QStringLiteral("\x7f"),     QStringLiteral("\u0085"),      QStringLiteral("\b"),
    QStringLiteral("Tab 0"),    QStringLiteral("x"),           QStringLiteral("%1"),
    QStringLiteral("&&"),
};

// The repeated entries are weights: "Tab 0" and "Tab 1" stand twice among nine entries, so each is
// picked two times in nine. Others differ from them just by case or a blank at one end.
const QStringList captions = {
    QStringLiteral("Tab 0"),  QStringLiteral("Tab 1"), QStringLiteral("Tab 0"),
    QStringLiteral("Tab 1"),  QStringLiteral("tab 0"), QStringLiteral("Tab 0 "),
    QStringLiteral(" Tab 1"), QStringLiteral(""),      QStringLiteral("主页"),
};

} // namespace

ActionGenerator::ActionGenerator(quint64 seed)
    : m_random(seed)
{ }

// Gives a number from 0 to bound - 1. The bound must be at least 1, because the distribution needs
// a lower limit that is not above the upper one; pick therefore needs a list that isn't empty. The
// C++ standard leaves the distribution's algorithm open, so a seed repeats its actions only with
// the same standard library.
int ActionGenerator::below(int bound)
{
    return int(std::uniform_int_distribution<int>(0, bound - 1)(m_random));
}

// The draw lies in the range from 0 up to but not including 1, so chance(0.25) is true about one
// time in four.
bool ActionGenerator::chance(double probability)
{
    return std::uniform_real_distribution<double>(0, 1)(m_random) < probability;
}

// Chosen by twentieths: rolls 0 to 10 give 6 (55%), 11 to 17 give 7 (35%), and the last two rolls
// share 10% among five rarer answers, 2% each.
int ActionGenerator::answer()
{
    const int roll = below(20);
    if (roll < 11)
        return 6;
    if (roll < 18)
        return 7;
    return pick(QList<int>{0, 1, 2, 5, 8});
}

QString ActionGenerator::randomText()
{
    // About one text in fifty is long. Of these, three in ten aim at a length between 100 and
    // 40099, the rest at one between 100 and 3099.
    if (chance(0.02)) {
        // Very long: a long run of one piece, or a long random mix without
        // control characters.
        const int length = 100 + below(chance(0.3) ? 40000 : 3000);
        QString piece =
            pick(QStringList{QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("浏"),
                             QStringLiteral("1 "), QStringLiteral("𠀀")});
        // A leading 0 puts a digit before the run, whichever piece it is made of.
        QString text = chance(0.5) ? QStringLiteral("0") : QString();
        // size counts UTF-16 units, and "𠀀" takes two, as does "1 ". The text can thus end one
        // unit past the target: a target of 101 filled with "𠀀" from empty stops at 102.
        while (text.size() < length)
            text += piece;
        if (chance(0.5))
            text += QStringLiteral("1");
        return text;
    }
    QString text;
    // Zero to three pieces, so about a quarter of the short texts are empty. Joining pieces makes
    // mixtures that the list doesn't hold, such as "&H" followed by "12".
    const int pieces = below(4);
    for (int i = 0; i < pieces; ++i)
        text += pick(fragments);
    return text;
}

WalkAction ActionGenerator::next()
{
    WalkAction a;
    // Drawn for every action, before its kind is known, so whichever branch follows, the answer
    // has used its share of the random stream.
    a.answer = answer();
    // The limits below are cumulative, and a branch's weight is the distance from the limit before
    // it. A roll of 600 passes 590 and stops at 620, so it is cmdOK, with a weight of 30 in 1000.
    // To change one weight without changing others, move all later limits too. Branches under 630
    // leave kind at its default.
    const int roll = below(1000);
    if (roll < 80) {
        a.window = QStringLiteral("Form1");
        a.control = QStringLiteral("Home");
    } else if (roll < 190) {
        a.window = QStringLiteral("Form1");
        a.control = QStringLiteral("set");
    } else if (roll < 330) {
        a.window = QStringLiteral("Form1");
        a.control = QStringLiteral("info");
    } else if (roll < 380) {
        a.window = QStringLiteral("Form1");
        a.control = pick(mainControls);
    } else if (roll < 580) {
        a.window = QStringLiteral("Form2");
        a.control = pick(panelCommands);
    } else if (roll < 590) {
        a.window = QStringLiteral("Form2");
        a.control = pick(panelControls);
    } else if (roll < 620) {
        a.window = QStringLiteral("frmAbout");
        a.control = QStringLiteral("cmdOK");
    } else if (roll < 630) {
        a.window = QStringLiteral("frmAbout");
        a.control = pick(aboutControls);
    } else if (roll < 790) {
        a.kind = WalkAction::Type;
        a.replace = chance(0.6);
        a.text = randomText();
        // Splits the typing by tenths: mem4 gets three, mem1 two, Text1 one, and the other boxes
        // of the main window share the remaining four.
        const int target = below(10);
        if (target < 3) {
            a.window = QStringLiteral("Form1");
            a.control = QStringLiteral("mem4");
        } else if (target < 5) {
            a.window = QStringLiteral("Form1");
            a.control = QStringLiteral("mem1");
        } else if (target < 6) {
            a.window = QStringLiteral("Form2");
            a.control = QStringLiteral("Text1");
        } else {
            a.window = QStringLiteral("Form1");
            QStringList boxes = WalkModel::mainWindowBoxes();
            // Added to this local list because the pool should cover these two as well; mem1 and
            // mem4 have their own branches above.
            boxes << QStringLiteral("mem2") << QStringLiteral("mem3");
            a.control = pick(boxes);
        }
    } else if (roll < 850) {
        a.kind = WalkAction::SelectTab;
        a.index = below(WalkModel::tabCount);
    } else if (roll < 870) {
        a.kind = WalkAction::PressKey;
        a.window = pick(windowNames);
        a.index = below(2);
    } else if (roll < 920) {
        // The main window is closed less often than the others: closing it
        // last ends the program and starts the walk over.
        a.kind = WalkAction::Close;
        // Form1 takes a quarter of the closes; the other two windows get three eighths each.
        a.window = chance(0.25)
            ? QStringLiteral("Form1")
            : pick(QStringList{QStringLiteral("frmAbout"), QStringLiteral("Form2")});
    } else if (roll < 990) {
        a.kind = WalkAction::ShowMain;
    } else {
        a.kind = WalkAction::SetCaption;
        a.index = below(2);
        a.text = pick(captions);
    }
    return a;
}
