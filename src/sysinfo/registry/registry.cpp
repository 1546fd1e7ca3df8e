/*
 * Picks the registry implementation at compile time and hands its ownership to the caller.
 */
#include "registry.h"

#ifdef _WIN32
#include "winregistry.h"
#else
#include "regfilestore.h"
#endif

std::unique_ptr<Registry> Registry::platformDefault()
{
#ifdef _WIN32
    return std::make_unique<WinRegistry>();
#else
    return std::make_unique<RegFileStore>(RegFileStore::systemFile());
#endif
}
