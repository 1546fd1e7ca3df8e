/*
 * Reads one registry value as text. The key is opened, queried into a fixed buffer and closed by a
 * guard on every return after a successful open; failure to open or query clears KeyVal and
 * returns false.
 */
#include "getkeyvalue.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

class OpenedKey
{
public:
    OpenedKey(Registry &registry, Registry::Handle key)
        : m_registry(registry)
        , m_key(key)
    { }
    ~OpenedKey() { m_registry.closeKey(m_key); }
    OpenedKey(const OpenedKey &) = delete;
    OpenedKey &operator=(const OpenedKey &) = delete;

private:
    Registry &m_registry;
    Registry::Handle m_key;
};

std::string numberText(const std::string &bytes)
{
    std::string text = "&h";
    // Walks from the last byte to the first because a DWORD is stored lowest byte first: 01 00 00
    // 00 becomes "&h00000001".
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
        char digits[3];
        // Without the cast a byte above 7F could be sign-extended and print more than two digits.
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(*byte));
        text += digits;
    }
    return text;
}

} // namespace

bool GetKeyValue(Registry &registry, std::uint32_t KeyRoot, const std::string &KeyName,
                 const std::string &SubKeyRef, std::string &KeyVal)
{
    Registry::Handle key = 0;
    // Read access only: the write rights that would come with more are
    // refused to ordinary users below HKEY_LOCAL_MACHINE.
    if (registry.openKey(KeyRoot, KeyName, 0, Registry::KeyRead, key) != Registry::Success) {
        KeyVal.clear();
        return false;
    }
    const OpenedKey opened(registry, key);

    std::array<unsigned char, 1024> buffer{};
    std::uint32_t size = buffer.size();
    std::uint32_t type = 0;
    if (registry.queryValue(key, SubKeyRef, type, buffer.data(), size) != Registry::Success) {
        KeyVal.clear();
        return false;
    }

    std::string taken(reinterpret_cast<const char *>(buffer.data()),
                      std::min<size_t>(size, buffer.size()));
    // Drops one terminating NUL, which stored strings usually include in their size.
    if (!taken.empty() && taken.back() == '\0')
        taken.pop_back();

    // Empty data clears KeyVal; types other than string and DWORD leave it unchanged, still
    // returning true.
    if (size == 0)
        KeyVal.clear();
    else if (type == Registry::TypeSz)
        KeyVal = taken;
    else if (type == Registry::TypeDword)
        KeyVal = numberText(taken);
    return true;
}
