#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class FileSearch;
class ProgramLauncher;
class Registry;

// Finds the system information tool through the registry and starts it, or
// tells the user that it is unavailable. Texts cross to the registry in the
// ANSI code page.
class SysInfoLauncher
{
public:
    SysInfoLauncher();
    SysInfoLauncher(std::unique_ptr<Registry> registry, std::unique_ptr<FileSearch> fileSearch,
                    std::unique_ptr<ProgramLauncher> programLauncher);
    ~SysInfoLauncher();

    bool GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                     QString &KeyVal);
    void StartSysInfo();

private:
    bool findAndStart();

    std::unique_ptr<Registry> m_registry;
    std::unique_ptr<FileSearch> m_fileSearch;
    std::unique_ptr<ProgramLauncher> m_programLauncher;
};
