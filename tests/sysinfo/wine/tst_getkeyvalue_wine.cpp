// The shared table of GetKeyValue readings against the Windows registry
// itself: writes the fixture values with the registry API below
// HKEY_LOCAL_MACHINE\SOFTWARE\QuorvilTest and reads every case back through
// GetKeyValue on the advapi32 backend. Built with MinGW, run under Wine.

#include "../getkeyvaluecases.h"
#include "../recordingregistry.h"
#include "sysinfo/getkeyvalue.h"
#include "sysinfo/registry/winregistry.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using namespace GetKeyValueCases;

// Asks for the length first and then converts into a string of that size. Passing the byte count
// instead of -1 keeps the terminator out of the length and lets NUL characters inside the text
// through. Empty text returns early, because MultiByteToWideChar treats a size of 0 as an error.
std::wstring wide(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), length);
    return text;
}

// The UTF-8 text of the table as the ANSI code page holds it.
std::string ansi(const std::string &utf8)
{
    // Goes by way of UTF-16, since Windows converts a code page only to and from that.
    const std::wstring text = wide(utf8);
    if (text.empty())
        return {};
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), bytes.data(), length, nullptr,
                        nullptr);
    return bytes;
}

// Makes bytes printable for the report: those outside 0x20 to 0x7E are escaped, so 0xD6 becomes
// \xD6. If the result is over 80 characters, 60 are kept, and the count added is that of the
// original bytes.
std::string shown(const std::string &bytes)
{
    std::string text;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            text += char(c);
        } else {
            // Four characters, such as \xD6, and the terminator.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        }
    }
    return text.size() > 80
        ? text.substr(0, 60) + "... (" + std::to_string(bytes.size()) + " bytes)"
        : text;
}

// Creates the key, or opens it if an earlier fixture did, and writes one value. Of the bytes in
// data only the first size count; the two differ only for unterminated text.
bool writeFixture(const Fixture &fixture)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, fixture.key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    const std::wstring name = wide(fixture.name);
    std::string data;
    size_t size = 0;
    switch (fixture.form) {
    case Form::Text:
    case Form::TextWithoutTerminator: {
        std::wstring text = wide(fixture.data);
        if (fixture.form == Form::Text)
            text += L'\0';
        // A wchar_t is two bytes on Windows, so three characters and a terminator give 8 bytes.
        data.assign(reinterpret_cast<const char *>(text.data()), text.size() * sizeof(wchar_t));
        // RegSetValueExW counts a terminator that the caller left out if one
        // follows the data in memory; a character after it keeps the value
        // unterminated.
        if (fixture.form == Form::TextWithoutTerminator)
            data.append("#\0", 2);
        // Does not count the extra character appended above, so the stored value ends with the
        // text itself.
        size = text.size() * sizeof(wchar_t);
        break;
    }
    case Form::Number:
        // Low byte first: 0x01020304 is stored as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            data += char(fixture.number >> shift & 0xFF);
        size = data.size();
        break;
    case Form::Bytes:
        data = fixture.data;
        size = data.size();
        break;
    }
    const LONG result = RegSetValueExW(key, name.c_str(), 0, fixture.type,
                                       reinterpret_cast<const BYTE *>(data.data()), DWORD(size));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

} // namespace

int main()
{
    CPINFO codePage{};
    GetCPInfo(CP_ACP, &codePage);
    std::printf("ANSI code page %u, up to %u bytes a character\n", GetACP(), codePage.MaxCharSize);
    // Checked before anything is written, because the expected bytes depend on the code page: a
    // single-byte one reports 1 here.
    if (codePage.MaxCharSize != 2) {
        std::printf("FAIL: the double-byte case needs a double-byte ANSI code page; run with "
                    "LANG=zh_CN.UTF-8\n");
        return 1;
    }

    // Clears what an interrupted run may have left. The result is not looked at, as the key need
    // not exist.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, fixtureKey.c_str());
    for (const Fixture &fixture : fixtures()) {
        if (!writeFixture(fixture)) {
            std::printf("FAIL: cannot write the fixture %s\\%s\n", fixture.key.c_str(),
                        fixture.name.c_str());
            return 1;
        }
    }

    int failed = 0;
    const std::vector<Case> all = cases();
    for (const Case &c : all) {
        // A new recorder for each case, so the counts checked below belong to that case alone.
        RecordingRegistry registry(std::make_unique<WinRegistry>());
        // The table is UTF-8 but GetKeyValue deals in ANSI text, so the text before and the text
        // expected are both converted.
        std::string keyVal = ansi(c.keyValBefore);
        const bool result = GetKeyValue(registry, root, c.keyName, c.subKeyRef, keyVal);
        const std::string expected = ansi(c.keyValAfter);
        // Beyond result and text, a case must leave no key open, close no unknown one, and ask for
        // access exactly once, with this mask.
        const bool ok = result == c.result && keyVal == expected && registry.openKeys.empty()
            && registry.unknownCloses == 0
            && registry.accessAsked == std::vector<std::uint32_t>{0x20019};
        std::printf("%s: %s\n", ok ? "PASS" : "FAIL", c.tag.c_str());
        if (!ok) {
            ++failed;
            std::printf("   result %d, expected %d\n   KeyVal   \"%s\"\n   expected \"%s\"\n"
                        "   keys left open %u\n",
                        result, c.result, shown(keyVal).c_str(), shown(expected).c_str(),
                        unsigned(registry.openKeys.size()));
        }
    }

    // The platform's default backend is this one.
    std::unique_ptr<Registry> platform = Registry::platformDefault();
    std::string keyVal;
    const bool platformOk =
        GetKeyValue(*platform, root, valuesKey, "Path", keyVal) && keyVal == pathText;
    std::printf("%s: platform default registry\n", platformOk ? "PASS" : "FAIL");
    failed += platformOk ? 0 : 1;

    RegDeleteTreeA(HKEY_LOCAL_MACHINE, fixtureKey.c_str());
    // The one added is the platform check, which is not in the table: 40 cases would be reported
    // as 41.
    std::printf("%d of %d cases failed\n", failed, int(all.size()) + 1);
    return failed ? 1 : 0;
}
