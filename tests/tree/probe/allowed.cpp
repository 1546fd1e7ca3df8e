// Compiled with the controls layer's include roots: a header of the core,
// which that layer links, is found.
#include "core/twips.h"
