#pragma once

// The values that both registry backends are filled with and the readings
// that GetKeyValue must give from them: the store of registry files on Linux
// and the Windows registry under Wine answer the same table. Plain C++, so
// that the Windows test program builds it without Qt.

#include <cstdint>
#include <string>
#include <vector>

namespace GetKeyValueCases {

using namespace std::string_literals;

constexpr std::uint32_t root = 0x80000002; // HKEY_LOCAL_MACHINE
inline const std::string fixtureKey = "SOFTWARE\\QuorvilTest";
inline const std::string valuesKey = fixtureKey + "\\Values";
inline const std::string emptyKey = fixtureKey + "\\Empty Key";

// How a fixture value is written: text (UTF-8 here, stored as the registry
// stores text) with or without its terminating zero, a dword, or raw bytes.
enum class Form { Text, TextWithoutTerminator, Number, Bytes };

struct Fixture
{
    std::string key;
    std::string name;
    std::uint32_t type;
    Form form;
    std::string data;
    std::uint32_t number = 0;
};

struct Case
{
    std::string tag;
    std::string keyName;
    std::string subKeyRef;
    std::string keyValBefore;
    bool result;
    std::string keyValAfter; // UTF-8; compared as the ANSI code page holds it
};

inline const std::string pathText =
    "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";
inline const std::string chineseText = "D:\\系统工具\\系统信息";

inline std::vector<Fixture> fixtures()
{
    return {
        {valuesKey, "Path", 1, Form::Text, pathText},
        {valuesKey, "Unterminated", 1, Form::TextWithoutTerminator, "abc"},
        {valuesKey, "Chinese", 1, Form::Text, chineseText},
        {valuesKey, "Fills Buffer", 1, Form::Text, std::string(1023, 'x')},
        {valuesKey, "Overflows Buffer", 1, Form::Text, std::string(1024, 'y')},
        {valuesKey, "Two Zeros", 1, Form::Text, "ab\0"s},
        {valuesKey, "Empty Text", 1, Form::Text, ""},
        {valuesKey, "Empty Value", 1, Form::Bytes, ""},
        {valuesKey, "Number", 4, Form::Number, "", 0x12345678},
        {valuesKey, "Small Number", 4, Form::Number, "", 258},
        {valuesKey, "Zero", 4, Form::Number, "", 0},
        {valuesKey, "Letters", 4, Form::Number, "", 0xDEADBEEF},
        {valuesKey, "Letters High Zero", 4, Form::Number, "", 0x00ABCDEF},
        {valuesKey, "Binary", 3, Form::Bytes, "\x01\x02\x03"s},
        {valuesKey, "Expandable", 2, Form::Text, "%SystemRoot%\\system32"},
        {valuesKey, "", 1, Form::Text, "default text"},
        {emptyKey, "Other", 1, Form::Text, "other"},
    };
}

inline std::vector<Case> cases()
{
    return {
        {"text with terminator", valuesKey, "Path", "", true, pathText},
        {"text without terminator", valuesKey, "Unterminated", "", true, "abc"},
        {"double-byte text", valuesKey, "Chinese", "", true, chineseText},
        {"1024 bytes with terminator", valuesKey, "Fills Buffer", "", true, std::string(1023, 'x')},
        {"1025 bytes", valuesKey, "Overflows Buffer", "old", false, ""},
        {"only the last zero dropped", valuesKey, "Two Zeros", "", true, "ab\0"s},
        {"empty text", valuesKey, "Empty Text", "old", true, ""},
        {"empty value", valuesKey, "Empty Value", "old", true, ""},
        {"number", valuesKey, "Number", "", true, "&h12345678"},
        {"number with a zero high byte", valuesKey, "Small Number", "", true, "&h000102"},
        {"number zero", valuesKey, "Zero", "", true, "&h000000"},
        {"number with letters in upper case", valuesKey, "Letters", "", true, "&hDEADBEEF"},
        {"letters with a zero high byte", valuesKey, "Letters High Zero", "", true, "&hABCDEF"},
        {"binary leaves KeyVal", valuesKey, "Binary", "keep", true, "keep"},
        {"expandable text leaves KeyVal", valuesKey, "Expandable", "keep", true, "keep"},
        {"default value", valuesKey, "", "", true, "default text"},
        {"names in other case", "software\\quorviltest\\VALUES", "path", "", true, pathText},
        {"missing value", emptyKey, "Path", "old", false, ""},
        {"missing key", fixtureKey + "\\Absent", "Path", "old", false, ""},
        {"missing parent key", "SOFTWARE\\QuorvilAbsent\\Values", "Path", "old", false, ""},
    };
}

} // namespace GetKeyValueCases
