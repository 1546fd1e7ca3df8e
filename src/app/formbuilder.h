#pragma once

#include "controlrow.h"

#include <QFont>

#include <span>

class QWidget;

// Builds a window's controls from its layout table.
namespace FormBuilder {

void build(QWidget *window, std::span<const ControlRow> rows);

// The font a row asks for; "宋体" falls back to another Song-style face
// where the system has no SimSun.
QFont fontFor(const FontSpec &spec, const QFont &windowFont);

// The name of tab page index of a tab strip, as rows name their container.
QString pageName(const char *tabStrip, int index);

} // namespace FormBuilder
