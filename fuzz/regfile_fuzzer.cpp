#include "sysinfo/registry/regfile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

constexpr std::uint32_t localMachine = 0x80000002;

} // namespace

// Any bytes may sit in a registry export file: a truncated, badly encoded or
// huge one must give an error or a usable store, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::string error;
    const auto file = RegFile::parse(bytes, error);
    if (!file) {
        require(!error.empty());
        return 0;
    }

    // Parsing is a function of the bytes alone.
    std::string again;
    require(RegFile::parse(bytes, again).has_value());

    for (const char *path : {"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
                             "software\\microsoft\\shared tools location", "SOFTWARE", ""}) {
        file->hasKey(localMachine, path);
        for (const char *name : {"PATH", "msinfo", ""}) {
            if (const RegFile::Value *value = file->value(localMachine, path, name))
                require(file->hasKey(localMachine, path) && value->data.size() <= size * 2 + 16);
        }
    }
    RegFile::rootNamed(bytes.substr(0, 64));
    RegFile::folded(bytes.substr(0, 256));
    return 0;
}
