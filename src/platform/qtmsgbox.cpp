/*
 * Turns a style number into a QMessageBox and the clicked button back into an answer. The style
 * holds separate bit fields: 292 is 4 + 32 + 256, which gives Yes/No, the question icon and the
 * second button, No, as default.
 */
#include "qtmsgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace {

struct ButtonSpec
{
    int answer;
    const char *text;
    QMessageBox::ButtonRole role;
};

std::vector<ButtonSpec> buttonsFor(int style)
{
    static const ButtonSpec ok{MsgBox::Ok, "确定", QMessageBox::AcceptRole};
    static const ButtonSpec cancel{MsgBox::Cancel, "取消", QMessageBox::RejectRole};
    static const ButtonSpec yes{MsgBox::Yes, "是", QMessageBox::YesRole};
    static const ButtonSpec no{MsgBox::No, "否", QMessageBox::NoRole};
    // The low three bits choose the buttons; an unlisted value falls back to OK alone, so the list
    // is not empty.
    switch (style & 7) {
    case MsgBox::OkCancel:
        return {ok, cancel};
    case MsgBox::YesNoCancel:
        return {yes, no, cancel};
    case MsgBox::YesNo:
        return {yes, no};
    default:
        return {ok};
    }
}

QMessageBox::Icon iconFor(int style)
{
    switch (style & 0x70) {
    case MsgBox::Critical:
        return QMessageBox::Critical;
    case MsgBox::Question:
        return QMessageBox::Question;
    case MsgBox::Exclamation:
        return QMessageBox::Warning;
    case MsgBox::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int QtMsgBox::ask(const QString &prompt, int style, const QString &title)
{
    QMessageBox box(iconFor(style), title, prompt, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // Keeps markup in a prompt from being interpreted; it appears as typed.
    box.setTextFormat(Qt::PlainText);

    // Both lists share one order, so an index found in buttons also names the answer in specs.
    const std::vector<ButtonSpec> specs = buttonsFor(style);
    std::vector<QPushButton *> buttons;
    for (const ButtonSpec &spec : specs)
        buttons.push_back(box.addButton(QString::fromUtf8(spec.text), spec.role));

    // Clamped to the last button: OkOnly with DefaultButton2 gives index 1, cut to 0. The
    // subtraction relies on at least one button.
    const size_t defaultIndex = std::min<size_t>((style >> 8) & 3, buttons.size() - 1);
    box.setDefaultButton(buttons[defaultIndex]);
    // Escape and the close box give the last button's answer: No for Yes/No,
    // Cancel where there is one, OK for a single button.
    box.setEscapeButton(buttons.back());

    box.exec();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return specs[i].answer;
    }
    // Reached when no listed button was clicked; the answer matches the escape button's.
    return specs.back().answer;
}
