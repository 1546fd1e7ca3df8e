// Compiled with the downloads feature's include roots: pop-ups, a feature
// above downloads, must not be found.
#include "webengine/windows/popupwindow.h"
