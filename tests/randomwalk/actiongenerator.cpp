#include "actiongenerator.h"

#include "walkmodel.h"

namespace {

const QStringList mainControls = {
    QStringLiteral("Home"),         QStringLiteral("Line4"),        QStringLiteral("Image1"),
    QStringLiteral("Line3"),        QStringLiteral("Image2"),       QStringLiteral("Line5"),
    QStringLiteral("Image3"),       QStringLiteral("search_box"),   QStringLiteral("GO"),
    QStringLiteral("Line2"),        QStringLiteral("set"),          QStringLiteral("mem1"),
    QStringLiteral("mem2"),         QStringLiteral("mem3"),         QStringLiteral("mem4"),
    QStringLiteral("settings"),     QStringLiteral("SSTab1"),       QStringLiteral("bg0"),
    QStringLiteral("Label1"),       QStringLiteral("homeset"),      QStringLiteral("homeset_box"),
    QStringLiteral("Line1"),        QStringLiteral("info"),         QStringLiteral("info_box"),
    QStringLiteral("Frame1"),       QStringLiteral("Frame2"),       QStringLiteral("Frame3"),
    QStringLiteral("Frame4"),       QStringLiteral("Frame5"),       QStringLiteral("Frame6"),
    QStringLiteral("Frame7"),       QStringLiteral("Frame8"),       QStringLiteral("Frame9"),
    QStringLiteral("Frame10"),      QStringLiteral("Web1"),         QStringLiteral("Web2"),
    QStringLiteral("web3"),         QStringLiteral("web4"),         QStringLiteral("Web5"),
    QStringLiteral("Web6"),         QStringLiteral("Web7"),         QStringLiteral("Web8"),
    QStringLiteral("Web9"),         QStringLiteral("Web10"),        QStringLiteral("box0"),
    QStringLiteral("box5"),         QStringLiteral("url_tab0_box"), QStringLiteral("url_tab2_box"),
    QStringLiteral("url_tab6_box"),
};

const QStringList panelControls = {
    QStringLiteral("Frame1"),
    QStringLiteral("Frame2"),
    QStringLiteral("Frame3"),
    QStringLiteral("Text1"),
};

const QStringList panelCommands = {
    QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command3"),
    QStringLiteral("Command5"), QStringLiteral("Command6"), QStringLiteral("Command7"),
};

const QStringList aboutControls = {
    QStringLiteral("picIcon"),        QStringLiteral("lblTitle"), QStringLiteral("lblVersion"),
    QStringLiteral("lblDescription"), QStringLiteral("Line1(0)"), QStringLiteral("Line1(1)"),
};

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

const QStringList captions = {
    QStringLiteral("Tab 0"),  QStringLiteral("Tab 1"), QStringLiteral("Tab 0"),
    QStringLiteral("Tab 1"),  QStringLiteral("tab 0"), QStringLiteral("Tab 0 "),
    QStringLiteral(" Tab 1"), QStringLiteral(""),      QStringLiteral("主页"),
};

} // namespace

ActionGenerator::ActionGenerator(quint64 seed)
    : m_random(seed)
{ }

int ActionGenerator::below(int bound)
{
    return int(std::uniform_int_distribution<int>(0, bound - 1)(m_random));
}

bool ActionGenerator::chance(double probability)
{
    return std::uniform_real_distribution<double>(0, 1)(m_random) < probability;
}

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
    if (chance(0.02)) {
        // Very long: a long run of one piece, or a long random mix without
        // control characters.
        const int length = 100 + below(chance(0.3) ? 40000 : 3000);
        QString piece =
            pick(QStringList{QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("浏"),
                             QStringLiteral("1 "), QStringLiteral("𠀀")});
        QString text = chance(0.5) ? QStringLiteral("0") : QString();
        while (text.size() < length)
            text += piece;
        if (chance(0.5))
            text += QStringLiteral("1");
        return text;
    }
    QString text;
    const int pieces = below(4);
    for (int i = 0; i < pieces; ++i)
        text += pick(fragments);
    return text;
}

WalkAction ActionGenerator::next()
{
    WalkAction a;
    a.answer = answer();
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
