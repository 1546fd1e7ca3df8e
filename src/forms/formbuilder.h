#pragma once

#include "core/controlrow.h"

#include <QFont>

#include <span>

class QWidget;

// Builds a window's controls from its layout table.
namespace FormBuilder {

// A control kind that the window brings itself, for a kind the builder does
// not make: the control of a row, created in its container. The builder
// names it, places it and applies the row's look as for any other kind.
struct ExtraKind
{
    ControlKind kind;
    QWidget *(*create)(QWidget *container);
};

void build(QWidget *window, std::span<const ControlRow> rows,
           std::span<const ExtraKind> extraKinds = {});

// The font a row asks for; "宋体" falls back to another Song-style face
// where the system has no SimSun.
QFont fontFor(const FontSpec &spec, const QFont &windowFont);

// The name of tab page index of a tab strip, as rows name their container.
QString pageName(const char *tabStrip, int index);

} // namespace FormBuilder
