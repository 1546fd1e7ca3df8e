#pragma once

#include <QByteArray>

// The engine's flags (QTWEBENGINE_CHROMIUM_FLAGS) with the tile size the
// program paints pages in added, unless the user chose one there, and the
// scroll bar's drag scrolled by the page's own thread, unless the user
// enabled the engine's threaded drag there.
QByteArray withRasterFlags(const QByteArray &flags);

// Puts them in the environment, where the engine reads its flags once, as
// it starts.
void setRasterFlags();
