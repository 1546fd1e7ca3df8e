/*
 * Turns a layout table into live child widgets, one row at a time and in table order. Each row is
 * converted to pixels, created inside its container, then placed, coloured, named and given its
 * font and visibility. Containers are found by the object names that earlier rows received, so a
 * container's row must come before the rows inside it. A row that cannot be built throws and stops
 * the build, leaving the widgets already made as children of the window.
 */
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

// Searches all descendants, so a container may itself sit in another one or be a tab page such as
// "SSTab1.page0". A row with no container goes straight onto the window.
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

// A row's values in pixels and Qt's types, converted once before its kind
// is made.
struct RowValues
{
    QRect geometry; // a line's box comes from its end points instead
    QString text;
};

// A row without text gives an empty string, so create() never handles a null text.
RowValues convert(const ControlRow &row)
{
    return {Twips::rect(row.x, row.y, row.w, row.h), QString::fromUtf8(row.text ? row.text : "")};
}

// Where a kind shows its row's colours, and whether it fills its background
// with them itself.
struct ColourRoles
{
    bool coloured = false;
    QPalette::ColorRole back = QPalette::Window;
    QPalette::ColorRole fore = QPalette::WindowText;
    bool fillsBackground = false;
};

ColourRoles colourRoles(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Image:
    case ControlKind::Label:
    case ControlKind::PictureBox:
        // A plain QLabel does not paint its palette background, hence the automatic fill.
        return {.coloured = true, .fillsBackground = true};
    case ControlKind::Frame:
        return {.coloured = true};
    case ControlKind::TextBox:
        // Text entry widgets paint from Base and Text, so colours set on Window would not show in
        // the field.
        return {.coloured = true, .back = QPalette::Base, .fore = QPalette::Text};
    case ControlKind::Line:
    case ControlKind::Button:
    case ControlKind::TabStrip:
    case ControlKind::BrowserPane:
        // These kinds keep coloured false and build() leaves their palette alone; a line takes its
        // colour through its constructor instead.
        break;
    }
    return {};
}

void applyColours(QWidget *widget, const Look &look, const ColourRoles &roles)
{
    QPalette pal = widget->palette();
    // Given uses the row's own two colours. The other choices copy from the widget's current
    // palette, so they follow the desktop theme as it is at build time.
    switch (look.colours) {
    case Colours::Given:
        pal.setColor(roles.back, QColor(look.back));
        pal.setColor(roles.fore, QColor(look.fore));
        break;
    case Colours::Window:
        // Window here means the colours of an entry field, Base and Text, not the palette's Window
        // role.
        pal.setColor(roles.back, pal.color(QPalette::Base));
        pal.setColor(roles.fore, pal.color(QPalette::Text));
        break;
    case Colours::Button:
        pal.setColor(roles.back, pal.color(QPalette::Button));
        pal.setColor(roles.fore, pal.color(QPalette::ButtonText));
        break;
    }
    widget->setPalette(pal);
    if (roles.fillsBackground)
        widget->setAutoFillBackground(true);
}

QWidget *createExtra(const ControlRow &row, QWidget *container,
                     std::span<const ExtraKind> extraKinds)
{
    // The first entry of a matching kind wins. Only kinds that create() does not make get here, so
    // an entry for, say, Button is ignored.
    for (const ExtraKind &extra : extraKinds) {
        if (extra.kind == row.control.kind)
            return extra.create(container);
    }
    throw RuntimeError(
        QStringLiteral("布局中的控件 %1 是未知的种类").arg(QString::fromUtf8(row.control.name)));
}

// Makes the row's widget in its container; the builder places it and
// colours it afterwards. A picture box with a picture sizes itself to it.
QWidget *create(const ControlRow &row, RowValues &values, QWidget *container,
                std::span<const ExtraKind> extraKinds)
{
    // Every row must point to a Look, even one whose kind ignores the colours; build()
    // dereferences it too.
    const Look &look = *row.look;
    switch (row.control.kind) {
    case ControlKind::Image: {
        auto *image = new ClickLabel(container);
        // For pictures the row's text names the picture and is not shown as words.
        ScaledPicture::attach(image, values.text);
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setScaledContents(false);
        return image;
    }
    case ControlKind::Line:
        return new LineControl(QLine(Twips::point(row.x, row.y), Twips::point(row.w, row.h)),
                               QColor(look.fore), look.lineWidth, container);
    case ControlKind::TextBox: {
        auto *box = new TextBox(container);
        box->setText(values.text);
        box->setFrame(look.border);
        box->setAlignment(look.align);
        box->setLocked(row.lock == Locked);
        // Setting text leaves the cursor at its end; moving it back shows the start of a text
        // longer than the box.
        box->setCursorPosition(0);
        return box;
    }
    case ControlKind::Label: {
        auto *label = new ClickLabel(container);
        label->setText(values.text);
        // Without this, text that looks like markup would be rendered as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(look.align);
        return label;
    }
    case ControlKind::Frame:
        // A frame without a border also loses its caption, even if the row gives one.
        return new FrameControl(look.border ? values.text : QString(), look.border, container);
    case ControlKind::PictureBox: {
        auto *box = new QLabel(container);
        box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Replaces the row's size in values, which build() then applies; an empty box keeps the
        // size from its row.
        if (!values.text.isEmpty())
            values.geometry.setSize(ScaledPicture::attach(box, values.text));
        return box;
    }
    case ControlKind::Button: {
        auto *button = new QPushButton(values.text, container);
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::TabStrip: {
        // The strip needs its size at construction, before build() places it. HIMETRIC is a
        // hundredth of a millimetre, so the tab row is 5.2 mm, about 295 twips.
        auto *strip =
            new TabStrip(values.geometry.size(),
                         Twips::toPixels(Twips::fromHimetric(tabHeightHimetric)), container);
        // Pages have no rows of their own, so they are named here for later rows to use as
        // containers.
        for (int i = 0; i < TabStrip::tabCount; ++i)
            strip->page(i)->setObjectName(pageName(row.control.name, i));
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
    // Without a face the point size and bold flag are ignored as well.
    if (!spec.face)
        return windowFont;
    QFont font(windowFont);
    const QString face = QString::fromUtf8(spec.face);
    if (face == QStringLiteral("宋体")) {
        // Qt tries the families in this order, so the localised and English names of the same face
        // come before the substitutes.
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

// pageName("SSTab1", 2) gives "SSTab1.page2"; a row's container text must match this form exactly.
QString pageName(const char *tabStrip, int index)
{
    return QStringLiteral("%1.page%2").arg(QString::fromUtf8(tabStrip)).arg(index);
}

void build(QWidget *window, std::span<const ControlRow> rows, std::span<const ExtraKind> extraKinds)
{
    for (const ControlRow &row : rows) {
        RowValues values = convert(row);
        QWidget *widget = create(row, values, containerFor(window, row), extraKinds);
        // A line has already worked out its box from its end points; the rectangle in values would
        // treat the end point as a size.
        if (row.control.kind != ControlKind::Line)
            widget->setGeometry(values.geometry);
        if (const ColourRoles roles = colourRoles(row.control.kind); roles.coloured)
            applyColours(widget, *row.look, roles);
        widget->setObjectName(QString::fromUtf8(row.control.name));
        // A widget without a face of its own is left unset, so it goes on inheriting its font from
        // its parent.
        if (row.look->font.face)
            widget->setFont(fontFor(row.look->font, window->font()));
        // An explicit hide() lasts when the window is shown later, which otherwise shows its
        // children too.
        if (row.visible == Hidden)
            widget->hide();
    }
}

} // namespace FormBuilder
