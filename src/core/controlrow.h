#pragma once

#include <QColor>
#include <Qt>

// A window's design-time layout is a table of these rows, one per control,
// in twips as the window was designed. The rows are in stacking order: a row
// lies in front of the rows before it in the same container.

enum class ControlKind {
    Image, // a picture that can be clicked
    Line,
    TextBox,
    Label, // a caption that can be clicked
    Frame,
    PictureBox, // a plain box, with a picture or without
    Button,
    TabStrip,
    BrowserPane,
};

// Where the colours come from: given in the row's look, or the system's
// window colours (text boxes) or button colours.
enum class Colours { Given, Window, Button };

struct FontSpec
{
    const char *face = nullptr; // nullptr: the window's default font
    double points = 0;
    bool bold = false;
};

struct Look
{
    Colours colours = Colours::Given;
    QRgb back = 0x000000;
    QRgb fore = 0xFFFFFF;
    FontSpec font = {};
    bool border = true;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    int lineWidth = 1;
};

enum Visibility { Shown, Hidden };
enum Lock { Editable, Locked };

// A window's control: its name, as the window and its handlers know it,
// and its kind.
struct ControlId
{
    const char *name;
    ControlKind kind;
};

struct ControlRow
{
    ControlId control;
    const char *container; // nullptr: the window's client area
    int x, y, w, h; // twips; a line runs from (x, y) to (w, h)
    const Look *look;
    const char *text; // caption or text; for pictures the resource path
    Visibility visible = Shown;
    Lock lock = Editable;
};
