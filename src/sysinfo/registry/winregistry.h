/*
 * Declares the Registry implementation that passes each call on to the operating system and keeps
 * no state of its own between calls.
 */
#pragma once

#include "registry.h"

// The registry of Windows, through advapi32.
class WinRegistry : public Registry
{
public:
    long openKey(std::uint32_t root, const std::string &subKey, std::uint32_t options,
                 std::uint32_t access, Handle &key) override;
    long queryValue(Handle key, const std::string &valueName, std::uint32_t &type,
                    unsigned char *data, std::uint32_t &size) override;
    long closeKey(Handle key) override;
};
