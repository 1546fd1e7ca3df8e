#pragma once

#include "regfile.h"
#include "registry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The registry answered from one registry export file, read afresh for every
// key that is opened. The store is read-only: asking for any write right is
// refused, as Windows refuses it to an ordinary user below HKEY_LOCAL_MACHINE.
// A missing file answers every open with FileNotFound, a malformed one with
// BadDatabase.
class RegFileStore : public Registry
{
public:
    explicit RegFileStore(std::string path);

    // The first "quorvil/registry.reg" in $XDG_CONFIG_DIRS, or "".
    static std::string systemFile();
    // The absolute directories of an $XDG_CONFIG_DIRS value; /etc/xdg when
    // it is unset or names none.
    static std::vector<std::string> configDirs(const char *xdgConfigDirs);
    static std::string firstExisting(const std::vector<std::string> &dirs,
                                     const std::string &relativePath);

    const std::string &path() const { return m_path; }
    // Why the last open found no usable file.
    const std::string &fileError() const { return m_fileError; }
    size_t openKeyCount() const { return m_openKeys.size(); }

    long openKey(std::uint32_t root, const std::string &subKey, std::uint32_t options,
                 std::uint32_t access, Handle &key) override;
    long queryValue(Handle key, const std::string &valueName, std::uint32_t &type,
                    unsigned char *data, std::uint32_t &size) override;
    long closeKey(Handle key) override;

private:
    struct OpenKey
    {
        std::shared_ptr<const RegFile> file;
        std::uint32_t root;
        std::string path;
    };

    long load(std::shared_ptr<const RegFile> &file);

    std::string m_path;
    std::string m_fileError;
    std::map<Handle, OpenKey> m_openKeys;
    Handle m_nextHandle = 0x1000;
};
