#include "formbuilder.h"

#include "controls/clicklabel.h"
#include "controls/framecontrol.h"
#include "controls/linecontrol.h"
#include "controls/scaledpicture.h"
#include "controls/tabstrip.h"
#include "controls/textbox.h"
#include "core/runtimeerror.h"
#include "core/twips.h"

#include <QPushButton>

namespace FormBuilder {

namespace {

// The tab row of the tab strip is 520 HIMETRIC high.
constexpr int tabHeightHimetric = 520;

QWidget *containerFor(QWidget *window, const ControlRow &row)
{
    if (!row.container)
        return window;
    auto *container = window->findChild<QWidget *>(QString::fromUtf8(row.container));
    if (!container)
        throw RuntimeError(
            QStringLiteral("布局中找不到容器 %1").arg(QString::fromUtf8(row.container)));
    return container;
}

void applyColours(QWidget *widget, const Look &look, QPalette::ColorRole backRole,
                  QPalette::ColorRole foreRole)
{
    QPalette pal = widget->palette();
    switch (look.colours) {
    case Colours::Given:
        pal.setColor(backRole, QColor(look.back));
        pal.setColor(foreRole, QColor(look.fore));
        break;
    case Colours::Window:
        pal.setColor(backRole, pal.color(QPalette::Base));
        pal.setColor(foreRole, pal.color(QPalette::Text));
        break;
    case Colours::Button:
        pal.setColor(backRole, pal.color(QPalette::Button));
        pal.setColor(foreRole, pal.color(QPalette::ButtonText));
        break;
    }
    widget->setPalette(pal);
}

QWidget *createExtra(const ControlRow &row, QWidget *container,
                     std::span<const ExtraKind> extraKinds)
{
    for (const ExtraKind &extra : extraKinds) {
        if (extra.kind == row.kind) {
            QWidget *widget = extra.create(container);
            widget->setGeometry(Twips::rect(row.x, row.y, row.w, row.h));
            return widget;
        }
    }
    throw RuntimeError(
        QStringLiteral("布局中的控件 %1 是未知的种类").arg(QString::fromUtf8(row.name)));
}

QWidget *create(const ControlRow &row, QWidget *container, std::span<const ExtraKind> extraKinds)
{
    const Look &look = *row.look;
    const QString text = QString::fromUtf8(row.text ? row.text : "");
    switch (row.kind) {
    case ControlKind::Image: {
        auto *image = new ClickLabel(container);
        ScaledPicture::attach(image, text);
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setScaledContents(false);
        applyColours(image, look, QPalette::Window, QPalette::WindowText);
        image->setAutoFillBackground(true);
        image->setGeometry(Twips::rect(row.x, row.y, row.w, row.h));
        return image;
    }
    case ControlKind::Line:
        return new LineControl(QLine(Twips::point(row.x, row.y), Twips::point(row.w, row.h)),
                               QColor(look.fore), look.lineWidth, container);
    case ControlKind::TextBox: {
        auto *box = new TextBox(container);
        box->setText(text);
        box->setFrame(look.border);
        box->setAlignment(look.align);
        box->setLocked(row.lock == Locked);
        box->setCursorPosition(0);
        applyColours(box, look, QPalette::Base, QPalette::Text);
        box->setGeometry(Twips::rect(row.x, row.y, row.w, row.h));
        return box;
    }
    case ControlKind::Label: {
        auto *label = new ClickLabel(container);
        label->setText(text);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(look.align);
        applyColours(label, look, QPalette::Window, QPalette::WindowText);
        label->setAutoFillBackground(true);
        label->setGeometry(Twips::rect(row.x, row.y, row.w, row.h));
        return label;
    }
    case ControlKind::Frame: {
        auto *frame = new FrameControl(look.border ? text : QString(), look.border, container);
        applyColours(frame, look, QPalette::Window, QPalette::WindowText);
        frame->setGeometry(Twips::rect(row.x, row.y, row.w, row.h));
        return frame;
    }
    case ControlKind::PictureBox: {
        auto *box = new QLabel(container);
        box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        applyColours(box, look, QPalette::Window, QPalette::WindowText);
        box->setAutoFillBackground(true);
        box->setGeometry(Twips::rect(row.x, row.y, row.w, row.h));
        // A picture box with a picture sizes itself to it.
        if (!text.isEmpty())
            box->resize(ScaledPicture::attach(box, text));
        return box;
    }
    case ControlKind::Button: {
        auto *button = new QPushButton(text, container);
        button->setAutoDefault(false);
        button->setGeometry(Twips::rect(row.x, row.y, row.w, row.h));
        return button;
    }
    case ControlKind::TabStrip: {
        auto *strip =
            new TabStrip(Twips::size(row.w, row.h),
                         Twips::toPixels(Twips::fromHimetric(tabHeightHimetric)), container);
        strip->move(Twips::point(row.x, row.y));
        for (int i = 0; i < TabStrip::tabCount; ++i)
            strip->page(i)->setObjectName(pageName(row.name, i));
        return strip;
    }
    case ControlKind::BrowserPane:
        break;
    }
    return createExtra(row, container, extraKinds);
}

} // namespace

QFont fontFor(const FontSpec &spec, const QFont &windowFont)
{
    if (!spec.face)
        return windowFont;
    QFont font(windowFont);
    const QString face = QString::fromUtf8(spec.face);
    if (face == QStringLiteral("宋体")) {
        font.setFamilies({face, QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                          QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK"),
                          QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Sans CJK SC")});
    } else {
        font.setFamilies({face});
    }
    font.setPointSizeF(spec.points);
    font.setBold(spec.bold);
    return font;
}

QString pageName(const char *tabStrip, int index)
{
    return QStringLiteral("%1.page%2").arg(QString::fromUtf8(tabStrip)).arg(index);
}

void build(QWidget *window, std::span<const ControlRow> rows, std::span<const ExtraKind> extraKinds)
{
    for (const ControlRow &row : rows) {
        QWidget *widget = create(row, containerFor(window, row), extraKinds);
        widget->setObjectName(QString::fromUtf8(row.name));
        if (row.look->font.face)
            widget->setFont(fontFor(row.look->font, window->font()));
        if (row.visible == Hidden)
            widget->hide();
    }
}

} // namespace FormBuilder
