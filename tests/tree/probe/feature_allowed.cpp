// Compiled with the downloads feature's include roots: the page's face of
// the rules below it is found.
#include "webengine/rules/browserpage.h"
