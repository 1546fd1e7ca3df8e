/*
 * Serves the Registry interface from an export file. openKey checks the root and the rights asked
 * for, has load read and parse the file, and records the parsed file with root and folded path
 * under a new handle. queryValue and closeKey work from that record alone, so a key that is
 * already open keeps its contents when the file changes on disk. Failures to load also leave a
 * readable reason in m_fileError.
 */
#include "regfilestore.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

// Key rights that change the registry: set value, create subkey, create
// link, delete, write DAC, write owner, generic all and generic write.
constexpr std::uint32_t writeRights =
    0x2 | 0x4 | 0x20 | 0x10000 | 0x40000 | 0x80000 | 0x10000000 | 0x40000000;

// 16 MiB, checked before the whole file is read into memory.
constexpr std::uintmax_t largestFile = 16 * 1024 * 1024;

bool isPredefinedRoot(std::uint32_t root)
{
    return root == Registry::ClassesRoot || root == Registry::CurrentUser
        || root == Registry::LocalMachine || root == Registry::Users
        || root == Registry::CurrentConfig;
}

} // namespace

RegFileStore::RegFileStore(std::string path)
    : m_path(std::move(path))
{ }

// Entries that do not start with "/" are skipped, empty ones included: "/a::b:/c" gives "/a" and
// "/c". A null argument counts as an empty list.
std::vector<std::string> RegFileStore::configDirs(const char *xdgConfigDirs)
{
    std::vector<std::string> dirs;
    std::string_view rest = xdgConfigDirs ? xdgConfigDirs : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        if (dir.starts_with('/'))
            dirs.emplace_back(dir);
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    if (dirs.empty())
        dirs.emplace_back("/etc/xdg");
    return dirs;
}

std::string RegFileStore::firstExisting(const std::vector<std::string> &dirs,
                                        const std::string &relativePath)
{
    for (const std::string &dir : dirs) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / relativePath;
        // Passing an error code keeps is_regular_file from throwing, so a directory that cannot be
        // examined is passed over and the search goes on.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return {};
}

std::string RegFileStore::systemFile()
{
    return firstExisting(configDirs(std::getenv("XDG_CONFIG_DIRS")), "quorvil/registry.reg");
}

// file is set only on Success. The reason is cleared there too, so an old message does not outlast
// a good load.
long RegFileStore::load(std::shared_ptr<const RegFile> &file)
{
    std::error_code error;
    if (m_path.empty() || !std::filesystem::is_regular_file(m_path, error)) {
        m_fileError = m_path.empty() ? "no registry file" : m_path + ": no such file";
        return FileNotFound;
    }
    const std::uintmax_t size = std::filesystem::file_size(m_path, error);
    if (error || size > largestFile) {
        m_fileError = m_path + ": too large for a registry file";
        return BadDatabase;
    }
    std::ifstream stream(m_path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!stream && !stream.eof()) {
        m_fileError = m_path + ": cannot be read";
        return BadDatabase;
    }
    std::string reason;
    std::optional<RegFile> parsed = RegFile::parse(bytes, reason);
    if (!parsed) {
        m_fileError = m_path + ": " + reason;
        return BadDatabase;
    }
    m_fileError.clear();
    file = std::make_shared<const RegFile>(std::move(*parsed));
    return Success;
}

long RegFileStore::openKey(std::uint32_t root, const std::string &subKey, std::uint32_t,
                           std::uint32_t access, Handle &key)
{
    // Cleared first so that no failing path leaves an old handle with the caller; handles given
    // out start at 0x1000, so 0 is not one of them.
    key = 0;
    if (!isPredefinedRoot(root))
        return InvalidHandle;
    // KeyRead, 0x20019, shares no bit with writeRights and passes. The test comes before load, so
    // a refused open does not touch the file.
    if (access & writeRights)
        return AccessDenied;
    std::shared_ptr<const RegFile> file;
    if (const long result = load(file); result != Success)
        return result;
    // The name ends at a NUL, as the C string that Windows is given does.
    const std::string path = RegFile::folded(subKey.c_str());
    // An empty path opens the root even when the file has no key below it.
    if (!path.empty() && !file->hasKey(root, path))
        return FileNotFound;
    key = m_nextHandle++;
    // The shared pointer keeps the parsed file alive until this key is closed.
    m_openKeys[key] = {std::move(file), root, path};
    return Success;
}

long RegFileStore::queryValue(Handle key, const std::string &valueName, std::uint32_t &type,
                              unsigned char *data, std::uint32_t &size)
{
    const auto open = m_openKeys.find(key);
    if (open == m_openKeys.end())
        return InvalidHandle;
    const OpenKey &opened = open->second;
    const RegFile::Value *value = opened.file->value(opened.root, opened.path, valueName.c_str());
    if (!value)
        return FileNotFound;

    const auto needed = static_cast<std::uint32_t>(value->data.size());
    type = value->type;
    // With 10 bytes stored and room for 4, size becomes 10 and nothing is copied, so the caller
    // can retry with a larger buffer. A null data skips both blocks and still gets type and size.
    if (data && needed > size) {
        size = needed;
        return MoreData;
    }
    if (data) {
        std::memcpy(data, value->data.data(), needed);
        // Windows ends text that was stored without its terminator with one
        // when the buffer has room, without counting it.
        const bool text = type == TypeSz || type == TypeExpandSz || type == TypeMultiSz;
        if (text && needed > 0 && needed < size && data[needed - 1] != 0)
            data[needed] = 0;
    }
    size = needed;
    return Success;
}

long RegFileStore::closeKey(Handle key)
{
    // Closing a handle twice gives InvalidHandle the second time, since handles are not reused.
    return m_openKeys.erase(key) ? Success : InvalidHandle;
}
