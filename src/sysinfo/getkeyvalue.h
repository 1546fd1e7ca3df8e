#pragma once

#include "sysinfo/registry/registry.h"

#include <cstdint>
#include <string>

// Reads the value SubKeyRef of the key KeyName below KeyRoot into KeyVal, as
// bytes in the ANSI code page: text as it is, a dword as "&h" and its bytes
// from the last to the first in hexadecimal, an empty value as "". A value of
// any other type leaves KeyVal as it was. True when the key was opened and
// the value read; otherwise KeyVal is "" and the result false. The key is
// never left open.
bool GetKeyValue(Registry &registry, std::uint32_t KeyRoot, const std::string &KeyName,
                 const std::string &SubKeyRef, std::string &KeyVal);
