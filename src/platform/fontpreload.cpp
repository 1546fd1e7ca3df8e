#include "fontpreload.h"

#ifdef QUORVIL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

FontPreload::FontPreload()
{
#ifdef QUORVIL_HAVE_FONTCONFIG
    // The configuration files and the font caches: the larger part of what
    // the first text of the program costs.
    m_thread = std::thread([] {
        FcInit();
#ifdef __GLIBC__
        // Reading the configuration frees as much as it keeps, in this
        // thread's own malloc arena, which the main thread never reuses:
        // hand the freed pages back rather than keep them for the
        // program's life (about 40 KiB of idle memory).
        malloc_trim(0);
#endif
    });
#endif
}

FontPreload::~FontPreload()
{
    wait();
}

void FontPreload::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
