#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The registry as the platform offers it: open a key below a predefined
// root, query one of its values into the caller's buffer, close the key.
// Every operation answers with the platform's error code, 0 for success.
// Names and values are bytes in the ANSI code page (UTF-8 outside Windows).
class Registry
{
public:
    using Handle = std::uintptr_t;

    // Predefined roots, as their 32-bit handle values.
    static constexpr std::uint32_t ClassesRoot = 0x80000000;
    static constexpr std::uint32_t CurrentUser = 0x80000001;
    static constexpr std::uint32_t LocalMachine = 0x80000002;
    static constexpr std::uint32_t Users = 0x80000003;
    static constexpr std::uint32_t CurrentConfig = 0x80000005;

    static constexpr std::uint32_t KeyRead = 0x20019;

    static constexpr std::uint32_t TypeSz = 1;
    static constexpr std::uint32_t TypeExpandSz = 2;
    static constexpr std::uint32_t TypeBinary = 3;
    static constexpr std::uint32_t TypeDword = 4;
    static constexpr std::uint32_t TypeMultiSz = 7;

    static constexpr long Success = 0;
    static constexpr long FileNotFound = 2;
    static constexpr long AccessDenied = 5;
    static constexpr long InvalidHandle = 6;
    static constexpr long MoreData = 234;
    static constexpr long BadDatabase = 1009;

    virtual ~Registry() = default;

    // Opens subKey below root; key is valid only when the result is Success.
    virtual long openKey(std::uint32_t root, const std::string &subKey, std::uint32_t options,
                         std::uint32_t access, Handle &key) = 0;

    // size: in, the buffer's size in bytes; out, the bytes the value holds.
    // A value larger than the buffer gives MoreData; a null data asks for the
    // type and size only. An empty name is the key's default value.
    virtual long queryValue(Handle key, const std::string &valueName, std::uint32_t &type,
                            unsigned char *data, std::uint32_t &size) = 0;

    virtual long closeKey(Handle key) = 0;

    // The Windows registry on Windows; elsewhere the store of registry export
    // files in the system configuration directories.
    static std::unique_ptr<Registry> platformDefault();
};
