/*
 * Turns the bytes of a registry export into a map from root and case-folded path to values, and
 * answers lookups in that map. RegFile::parse gives the bytes to a RegFileParser, whose run
 * decodes them to UTF-8, splits them into lines, checks the header and sends each later line to
 * section or value by its first character. section chooses the key that following value lines
 * write to, so lines take effect in file order and a later one can replace or delete what an
 * earlier one set. The first failure stores a message with its line number and ends the parse
 * without a result.
 */
#include "regfile.h"

#include "registry.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::string_view utf16Bom = "\xFF\xFE";
constexpr std::string_view utf16BigEndianBom = "\xFE\xFF";
constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view header5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view header4 = "REGEDIT4";

struct RootName
{
    std::string_view longName;
    std::string_view shortName;
    std::uint32_t root;
};

// The names are in lower case because rootNamed folds its argument before comparing.
constexpr std::array<RootName, 5> rootNames{{
    {"hkey_classes_root", "hkcr", Registry::ClassesRoot},
    {"hkey_current_user", "hkcu", Registry::CurrentUser},
    {"hkey_local_machine", "hklm", Registry::LocalMachine},
    {"hkey_users", "hku", Registry::Users},
    {"hkey_current_config", "hkcc", Registry::CurrentConfig},
}};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmedLeft(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view trimmedRight(std::string_view text)
{
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view trimmed(std::string_view text)
{
    return trimmedRight(trimmedLeft(text));
}

// What follows a complete value or key name may only be blanks and a comment.
bool onlyComment(std::string_view rest)
{
    rest = trimmedLeft(rest);
    return rest.empty() || rest.front() == ';';
}

std::string_view withoutComment(std::string_view text)
{
    const size_t comment = text.find(';');
    return trimmed(comment == std::string_view::npos ? text : text.substr(0, comment));
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Callers pass at most 8 for maxDigits, so the shifts never push a set bit out of the 32. "1f"
// gives 1, then 1 << 4 | 15 = 31. Empty text is refused, not read as 0.
std::optional<std::uint32_t> hexNumber(std::string_view digits, size_t maxDigits)
{
    if (digits.empty() || digits.size() > maxDigits)
        return std::nullopt;
    std::uint32_t number = 0;
    for (char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        number = number << 4 | static_cast<std::uint32_t>(digit);
    }
    return number;
}

// The lead byte carries the top bits and each following byte six more. U+00E9 takes the two-byte
// form: 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16LE to UTF-8. Strict for the text of a file; for value data, as the
// ANSI registry calls convert it: an odd last byte is dropped and a broken
// surrogate becomes U+FFFD.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool strict)
{
    if (strict && bytes.size() % 2)
        return std::nullopt;
    std::string out;
    out.reserve(bytes.size());
    const size_t units = bytes.size() / 2;
    auto unit = [&](size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i])
                                     | static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    };
    for (size_t i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        // The bound on i + 1 comes before the reads of the next unit, so a high surrogate at the
        // very end falls through to the broken case.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00
            && unit(i + 1) < 0xE000) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra increment then keeps the low half from being taken for a lone
            // surrogate.
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            if (strict)
                return std::nullopt;
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// Types whose data is UTF-16 in a version 5 file and has to be converted; the bytes of other types
// are stored as they stand.
bool isTextType(std::uint32_t type)
{
    return type == Registry::TypeSz || type == Registry::TypeExpandSz
        || type == Registry::TypeMultiSz;
}

} // namespace

// Holds the state of one pass over one file. The RegFile is borrowed and is filled in place, so
// after a failure it may hold part of the keys.
class RegFileParser
{
public:
    explicit RegFileParser(RegFile &file)
        : m_file(file)
    { }

    bool run(std::string_view bytes, std::string &error);

private:
    bool fail(const std::string &reason);
    bool splitLines(std::string_view bytes);
    bool section(std::string_view line);
    bool value(std::string_view line);
    bool quoted(std::string_view line, size_t &pos, std::string &out);
    bool hexData(std::string_view first, std::string &bytes);

    RegFile &m_file;
    // Views into m_text, which must not change once the lines are split.
    std::vector<std::string_view> m_lines;
    std::string m_text;
    // Index from zero of the line being read. hexData moves it on too, so errors name the
    // continuation line at fault.
    size_t m_line = 0;
    bool m_version5 = true;
    bool m_inKey = false;
    // Tells values below a deleted key, which are dropped, from values before any key, which are
    // an error.
    bool m_inDeletedKey = false;
    // Root and folded path of the current key; meaningful only while m_inKey is true.
    std::pair<std::uint32_t, std::string> m_key;
    std::string m_error;
};

// Returns false so that callers can report and leave in one statement.
bool RegFileParser::fail(const std::string &reason)
{
    m_error = "line " + std::to_string(m_line + 1) + ": " + reason;
    return false;
}

bool RegFileParser::splitLines(std::string_view bytes)
{
    if (bytes.starts_with(utf16Bom)) {
        std::optional<std::string> text = utf16ToUtf8(bytes.substr(utf16Bom.size()), true);
        if (!text)
            return fail("the UTF-16 text is cut short or broken");
        m_text = std::move(*text);
    } else if (bytes.starts_with(utf16BigEndianBom)) {
        return fail("UTF-16 big-endian is not a registry export encoding");
    } else {
        // Left in place, the mark would become part of the first line and the header would not
        // match.
        if (bytes.starts_with(utf8Bom))
            bytes.remove_prefix(utf8Bom.size());
        m_text.assign(bytes);
    }
    if (const size_t nul = m_text.find('\0'); nul != std::string::npos) {
        m_line = size_t(std::count(m_text.begin(), m_text.begin() + std::ptrdiff_t(nul), '\n'));
        return fail("the text holds a NUL character");
    }

    std::string_view rest = m_text;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        m_lines.push_back(line);
        // Text after the last newline still counts as a line, while a file that ends in a newline
        // gets no extra empty one.
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return true;
}

bool RegFileParser::run(std::string_view bytes, std::string &error)
{
    bool ok = splitLines(bytes);
    if (ok) {
        const std::string_view header = m_lines.empty() ? std::string_view() : trimmed(m_lines[0]);
        if (header == header5)
            m_version5 = true;
        else if (header == header4)
            m_version5 = false;
        else
            ok = fail("not a registry export: the header is missing");
    }
    // Starts after the header. A hex value may have advanced m_line already, so the increment goes
    // to the line after its last continuation.
    for (m_line = 1; ok && m_line < m_lines.size(); ++m_line) {
        const std::string_view line = trimmedLeft(m_lines[m_line]);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[')
            ok = section(line);
        else if (line.front() == '"' || line.front() == '@')
            ok = value(line);
        else
            ok = fail("neither a key, a value nor a comment");
    }
    // Empty after success, which also clears whatever the caller's string held.
    error = m_error;
    return ok;
}

bool RegFileParser::section(std::string_view line)
{
    // A key name may hold "]" itself: the name ends at the bracket that only
    // a comment follows.
    size_t close = line.find(']');
    // In "[HKLM\a]b] ; note" the first bracket is followed by "b]" and is passed over; the second
    // has only a comment after it and closes the name.
    while (close != std::string_view::npos && !onlyComment(line.substr(close + 1)))
        close = line.find(']', close + 1);
    if (close == std::string_view::npos)
        return fail("the key name has no closing bracket");
    std::string_view name = line.substr(1, close - 1);
    const bool deletion = name.starts_with('-');
    if (deletion)
        name.remove_prefix(1);

    const size_t slash = name.find('\\');
    const std::optional<std::uint32_t> root = RegFile::rootNamed(name.substr(0, slash));
    if (!root)
        return fail("the key does not start with a predefined root");
    const std::string path = RegFile::folded(
        slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1));
    // A root with no backslash names the root key itself, but "HKLM\" is refused, as are doubled,
    // leading and trailing backslashes. The stored paths therefore have no empty parts, which the
    // prefix test below and the loop over the parents rely on.
    if (slash != std::string_view::npos
        && (path.empty() || path.front() == '\\' || path.back() == '\\'
            || path.find("\\\\") != std::string::npos))
        return fail("the key path has an empty part");

    auto &keys = m_file.m_keys;
    if (deletion) {
        // Keys sort by root and then path, so all paths that begin with this one are adjacent from
        // here on. They are not all below it: deleting "a" must remove "a" and "a\b" but keep
        // "a-x", which sorts between them, so a mismatch is stepped over and does not end the
        // loop. An empty path removes everything under the root, including the root's own entry.
        auto it = keys.lower_bound({*root, path});
        while (it != keys.end() && it->first.first == *root && it->first.second.starts_with(path)) {
            const std::string &other = it->first.second;
            if (path.empty() || other.size() == path.size() || other[path.size()] == '\\')
                it = keys.erase(it);
            else
                ++it;
        }
        m_inKey = false;
        m_inDeletedKey = true;
        return true;
    }

    // Indexing creates a missing key and leaves an existing one with its values, so a key that
    // appears twice is merged. Parents are added as well: "a\b\c" also creates "a" and "a\b", so
    // that hasKey finds them.
    keys[{*root, std::string()}];
    for (size_t part = path.find('\\'); part != std::string::npos; part = path.find('\\', part + 1))
        keys[{*root, path.substr(0, part)}];
    keys[{*root, path}];
    m_key = {*root, path};
    m_inKey = true;
    m_inDeletedKey = false;
    return true;
}

// On entry pos is at the opening quote; on success it is just past the closing one. The text is
// appended to out without quotes and with its escapes resolved.
bool RegFileParser::quoted(std::string_view line, size_t &pos, std::string &out)
{
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        // Taking the escaped character here keeps \" from ending the text. An unknown escape keeps
        // its backslash, so \t stays two characters. A backslash that ends the line escapes
        // nothing, and the text then fails as unclosed.
        if (c == '\\' && pos + 1 < line.size()) {
            const char next = line[++pos];
            if (next == '\\' || next == '"')
                out += next;
            else if (next == 'n')
                out += '\n';
            else
                out.append({'\\', next});
        } else {
            out += c;
        }
    }
    return fail("a quoted text has no closing quote");
}

// Joins the continued lines into one list before splitting it at commas: "01,02,\" followed by
// "03" becomes "01,02,03" and three bytes. Comments are cut from each line first, so a backslash
// counts as a continuation even with a comment after it.
bool RegFileParser::hexData(std::string_view first, std::string &bytes)
{
    std::string list;
    std::string_view piece = withoutComment(first);
    while (piece.ends_with('\\')) {
        list.append(piece.substr(0, piece.size() - 1));
        if (m_line + 1 >= m_lines.size())
            return fail("the value ends in a continuation with no line after it");
        piece = withoutComment(m_lines[++m_line]);
    }
    list.append(piece);

    std::string_view rest = list;
    // An empty list gives no bytes, and a comma at the very end is accepted because nothing
    // remains after it. An empty item before a comma fails in hexNumber.
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view token = trimmed(rest.substr(0, comma));
        const std::optional<std::uint32_t> byte = hexNumber(token, 2);
        if (!byte)
            return fail("\"" + std::string(token) + "\" is not a byte in hexadecimal");
        bytes += static_cast<char>(*byte);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
        rest = trimmedLeft(rest);
    }
    return true;
}

// The data is parsed in full before the current key is looked at, so a malformed value fails the
// file even below a deleted key.
bool RegFileParser::value(std::string_view line)
{
    // Position 1 is past an "@", which leaves the name empty and so stands for the key's default
    // value.
    size_t pos = 1;
    std::string name;
    if (line.front() == '"') {
        pos = 0;
        if (!quoted(line, pos, name))
            return false;
    }
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    if (pos >= line.size() || line[pos] != '=')
        return fail("the value name is not followed by \"=\"");
    std::string_view data = trimmedLeft(line.substr(pos + 1));

    // An empty optional means that the value is to be deleted.
    std::optional<RegFile::Value> result = RegFile::Value();
    const std::string folded = RegFile::folded(data.substr(0, 6));
    if (data.starts_with('"')) {
        size_t end = 0;
        std::string text;
        if (!quoted(data, end, text))
            return false;
        if (!onlyComment(data.substr(end)))
            return fail("text follows the closing quote");
        // The terminator is part of the stored data, so "ab" takes three bytes and queryValue
        // reports a size of 3.
        result = RegFile::Value{Registry::TypeSz, text + '\0'};
    } else if (withoutComment(data) == "-") {
        result.reset();
    } else if (folded == "dword:") {
        const std::optional<std::uint32_t> number = hexNumber(withoutComment(data.substr(6)), 8);
        if (!number)
            return fail("a dword needs one to eight hexadecimal digits");
        std::string bytes;
        // The lowest byte goes first, as the registry stores a dword: 00000102 becomes 02 01 00
        // 00.
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>(*number >> shift & 0xFF);
        result = RegFile::Value{Registry::TypeDword, bytes};
    } else if (folded.starts_with("hex")) {
        // Plain "hex:" is binary; a number in parentheses replaces the type, so "hex(2):" gives
        // TypeExpandSz.
        std::uint32_t type = Registry::TypeBinary;
        data.remove_prefix(3);
        if (data.starts_with('(')) {
            const size_t close = data.find(')');
            const std::optional<std::uint32_t> number = close == std::string_view::npos
                ? std::nullopt
                : hexNumber(data.substr(1, close - 1), 8);
            if (!number)
                return fail("the type in hex(...) is not a hexadecimal number");
            type = *number;
            data.remove_prefix(close + 1);
        }
        if (!data.starts_with(':'))
            return fail("hex data needs \":\" before its bytes");
        std::string bytes;
        if (!hexData(data.substr(1), bytes))
            return false;
        // 61,00,00,00 becomes "a" and a NUL, two bytes. Without strict the conversion has no
        // failing path, so the result can be dereferenced. REGEDIT4 data keeps its bytes
        // unchanged.
        if (m_version5 && isTextType(type))
            bytes = *utf16ToUtf8(bytes, false);
        result = RegFile::Value{type, bytes};
    } else {
        return fail("the value is neither text, dword:, hex: nor hex(N):");
    }

    if (!m_inKey) {
        if (m_inDeletedKey)
            return true;
        return fail("a value before the first key");
    }
    // The last line for a name wins, whatever its case, and deleting a name that is not there does
    // nothing.
    RegFile::Values &values = m_file.m_keys[m_key];
    if (result)
        values[RegFile::folded(name)] = std::move(*result);
    else
        values.erase(RegFile::folded(name));
    return true;
}

std::optional<RegFile> RegFile::parse(std::string_view bytes, std::string &error)
{
    RegFile file;
    RegFileParser parser(file);
    if (!parser.run(bytes, error))
        return std::nullopt;
    return file;
}

// The path is compared as given, so the caller must have folded it, as RegFileStore::openKey does;
// value expects the same of its path but folds the name itself.
bool RegFile::hasKey(std::uint32_t root, const std::string &path) const
{
    return m_keys.contains({root, path});
}

// The pointer leads into this object's map and is valid only as long as the RegFile lives. A
// missing key and a missing value both give null.
const RegFile::Value *RegFile::value(std::uint32_t root, const std::string &path,
                                     const std::string &name) const
{
    const auto key = m_keys.find({root, path});
    if (key == m_keys.end())
        return nullptr;
    const auto found = key->second.find(folded(name));
    return found == key->second.end() ? nullptr : &found->second;
}

std::optional<std::uint32_t> RegFile::rootNamed(std::string_view name)
{
    const std::string lower = folded(name);
    for (const RootName &root : rootNames) {
        if (lower == root.longName || lower == root.shortName)
            return root.root;
    }
    return std::nullopt;
}

// Changes ASCII letters only and ignores the locale, so the bytes of a multi-byte UTF-8 character
// pass through untouched.
std::string RegFile::folded(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}
