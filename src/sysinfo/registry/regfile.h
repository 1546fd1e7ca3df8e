#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The keys and values of one registry export file (".reg": "Windows Registry
// Editor Version 5.00" in UTF-16LE or UTF-8, or "REGEDIT4"). Key paths and
// value names compare without regard to case; text values are held as the
// ANSI code page gives them, which outside Windows is UTF-8.
class RegFile
{
public:
    struct Value
    {
        std::uint32_t type = 0;
        std::string data;
    };

    // The file's keys, or nullopt and the reason when any line of it is
    // malformed: a file that is half understood answers nothing.
    static std::optional<RegFile> parse(std::string_view bytes, std::string &error);

    // path is below root, with "\" between its parts; "" is the root itself.
    bool hasKey(std::uint32_t root, const std::string &path) const;
    const Value *value(std::uint32_t root, const std::string &path, const std::string &name) const;

    // "HKEY_LOCAL_MACHINE" or "HKLM" and the other predefined roots.
    static std::optional<std::uint32_t> rootNamed(std::string_view name);
    static std::string folded(std::string_view text);

private:
    friend class RegFileParser;

    using Values = std::map<std::string, Value>;
    std::map<std::pair<std::uint32_t, std::string>, Values> m_keys;
};
