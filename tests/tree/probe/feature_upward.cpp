// Compiled with the downloads feature's include roots: the page that wires
// the features in, at the top of the plugin, must not be found.
#include "webengine/backend/webpage.h"
