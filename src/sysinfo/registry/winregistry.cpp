/*
 * Forwards the Registry operations to the ANSI registry functions of Windows, converting handles
 * and integer types on the way and returning the error codes unchanged.
 */
#ifdef _WIN32

#include "winregistry.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

// The predefined roots are 32-bit values that a 64-bit HKEY holds sign-extended.
HKEY rootKey(std::uint32_t root)
{
    // The cast to the signed LONG makes the widening copy the top bit: 0x80000002 becomes
    // 0xFFFFFFFF80000002 in a 64-bit build.
    return reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(root)));
}

} // namespace

long WinRegistry::openKey(std::uint32_t root, const std::string &subKey, std::uint32_t options,
                          std::uint32_t access, Handle &key)
{
    HKEY opened = nullptr;
    const LONG result = RegOpenKeyExA(rootKey(root), subKey.c_str(), options, access, &opened);
    key = reinterpret_cast<Handle>(opened);
    return result;
}

long WinRegistry::queryValue(Handle key, const std::string &valueName, std::uint32_t &type,
                             unsigned char *data, std::uint32_t &size)
{
    // DWORD is a distinct type from std::uint32_t, so the call writes to locals, which are copied
    // back whatever the result, as MoreData also reports a size.
    DWORD valueType = 0;
    DWORD valueSize = size;
    const LONG result = RegQueryValueExA(reinterpret_cast<HKEY>(key), valueName.c_str(), nullptr,
                                         &valueType, data, &valueSize);
    type = valueType;
    size = valueSize;
    return result;
}

long WinRegistry::closeKey(Handle key)
{
    return RegCloseKey(reinterpret_cast<HKEY>(key));
}

#endif
