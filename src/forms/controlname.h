#pragma once

#include "core/controlrow.h"

#include <QString>

#include <cstddef>
#include <span>
#include <type_traits>

class BrowserPane;
class ClickLabel;
class FrameControl;
class LineControl;
class QLabel;
class QPushButton;
class QWidget;
class TabStrip;
class TextBox;

// Whether the builder makes a control of class T (or of a class derived from
// T) for a row of the kind. The browser pane is named only: its kind is made
// by the window that brings it.
template<class T>
constexpr bool madeFor(ControlKind kind)
{
    using K = ControlKind;
    if constexpr (std::is_same_v<T, QWidget>)
        return true;
    else if constexpr (std::is_same_v<T, QLabel>)
        return kind == K::Image || kind == K::Label || kind == K::PictureBox;
    else if constexpr (std::is_same_v<T, ClickLabel>)
        return kind == K::Image || kind == K::Label;
    else if constexpr (std::is_same_v<T, LineControl>)
        return kind == K::Line;
    else if constexpr (std::is_same_v<T, TextBox>)
        return kind == K::TextBox;
    else if constexpr (std::is_same_v<T, FrameControl>)
        return kind == K::Frame;
    else if constexpr (std::is_same_v<T, QPushButton>)
        return kind == K::Button;
    else if constexpr (std::is_same_v<T, TabStrip>)
        return kind == K::TabStrip;
    else if constexpr (std::is_same_v<T, BrowserPane>)
        return kind == K::BrowserPane;
    else
        return false;
}

// A window's control by name, typed by its class: a window's description
// declares one for each of its controls, and Form::control() finds it as
// that class. A class that its kind does not make fails to compile.
template<class T>
struct ControlName : ControlId
{
    using Control = T;

    consteval ControlName(const char *name, ControlKind kind)
        : ControlId{name, kind}
    {
        if (!madeFor<T>(kind))
            throw "the builder makes another class for this kind of control";
    }

    QString string() const { return QString::fromLatin1(name); }
};

constexpr bool sameName(const char *a, const char *b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// True when a layout has the rows of its window's description, one for each
// control and in its order.
constexpr bool rowsMatch(std::span<const ControlRow> rows, std::span<const ControlId> controls)
{
    if (rows.size() != controls.size())
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!sameName(rows[i].control.name, controls[i].name)
            || rows[i].control.kind != controls[i].kind)
            return false;
    }
    return true;
}

// Declares a window's controls from its list of X(name, class, kind): one
// ControlName for each, and all, every control in the list's order.
#define QUORVIL_CONTROL_NAME(id, Class, kind)                                                      \
    inline constexpr ControlName<Class> id{#id, ControlKind::kind};
#define QUORVIL_CONTROL_ID(id, Class, kind) id,
#define QUORVIL_DESCRIBE_CONTROLS(LIST)                                                            \
    LIST(QUORVIL_CONTROL_NAME)                                                                     \
    inline constexpr ControlId all[] = {LIST(QUORVIL_CONTROL_ID)};
