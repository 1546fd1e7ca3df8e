#include "fontpreload.h"

#ifdef QUORVIL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontPreload::FontPreload()
{
#ifdef QUORVIL_HAVE_FONTCONFIG
    // The configuration files and the font caches: the larger part of what
    // the first text of the program costs.
    m_thread = std::thread([] { FcInit(); });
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
