#pragma once

// A registry that passes every call to another one and remembers what was
// asked and which keys are still open. Plain C++, for the Windows test too.

#include "sysinfo/registry/registry.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class RecordingRegistry : public Registry
{
public:
    explicit RecordingRegistry(std::unique_ptr<Registry> inner)
        : m_inner(std::move(inner))
    { }

    long openKey(std::uint32_t root, const std::string &subKey, std::uint32_t options,
                 std::uint32_t access, Handle &key) override
    {
        const long result = m_inner->openKey(root, subKey, options, access, key);
        keysAsked.push_back(subKey);
        accessAsked.push_back(access);
        if (result == Success)
            openKeys.insert(key);
        return result;
    }

    long queryValue(Handle key, const std::string &valueName, std::uint32_t &type,
                    unsigned char *data, std::uint32_t &size) override
    {
        valuesAsked.push_back(valueName);
        return m_inner->queryValue(key, valueName, type, data, size);
    }

    long closeKey(Handle key) override
    {
        if (!openKeys.erase(key))
            ++unknownCloses;
        return m_inner->closeKey(key);
    }

    std::vector<std::string> keysAsked;
    std::vector<std::uint32_t> accessAsked;
    std::vector<std::string> valuesAsked;
    std::set<Handle> openKeys;
    int unknownCloses = 0;

private:
    std::unique_ptr<Registry> m_inner;
};
