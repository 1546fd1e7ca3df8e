// Compiled with the controls layer's include roots: a header of the
// application layer, far above, must not be found.
#include "app/windows.h"
