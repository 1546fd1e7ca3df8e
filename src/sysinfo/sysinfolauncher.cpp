#include "sysinfolauncher.h"

#include "getkeyvalue.h"
#include "platform/filesearch.h"
#include "platform/msgbox.h"
#include "platform/programlauncher.h"
#include "sysinfo/registry/registry.h"

#include <QDir>

#include <exception>

SysInfoLauncher::SysInfoLauncher()
    : SysInfoLauncher(Registry::platformDefault(), std::make_unique<FileSearch>(),
                      std::make_unique<ProgramLauncher>())
{ }

SysInfoLauncher::SysInfoLauncher(std::unique_ptr<Registry> registry,
                                 std::unique_ptr<FileSearch> fileSearch,
                                 std::unique_ptr<ProgramLauncher> programLauncher)
    : m_registry(std::move(registry))
    , m_fileSearch(std::move(fileSearch))
    , m_programLauncher(std::move(programLauncher))
{ }

SysInfoLauncher::~SysInfoLauncher() = default;

bool SysInfoLauncher::GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                                  QString &KeyVal)
{
    std::string value = KeyVal.toLocal8Bit().toStdString();
    const std::string before = value;
    const bool found = ::GetKeyValue(*m_registry, KeyRoot, KeyName.toLocal8Bit().toStdString(),
                                     SubKeyRef.toLocal8Bit().toStdString(), value);
    // Written back only when changed: text that the ANSI code page cannot
    // hold would not survive the round trip, and another type leaves KeyVal as
    // it was.
    if (value != before)
        KeyVal = QString::fromLocal8Bit(QByteArray(value.data(), qsizetype(value.size())));
    return found;
}

// A relative value names a file in the working directory, as the file search
// reads it, while the launch would look a bare name up on PATH and start
// another program. So the value is made absolute once, and that one file is
// searched and started.
bool SysInfoLauncher::findAndStart()
{
    QString path;
    if (GetKeyValue(Registry::LocalMachine,
                    QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), path)) {
        path = m_fileSearch->absolutePath(path);
    } else {
        if (!GetKeyValue(Registry::LocalMachine,
                         QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                         QStringLiteral("MSINFO"), path))
            return false;
        path =
            m_fileSearch->absolutePath(path + QDir::separator() + QStringLiteral("MSINFO32.EXE"));
        if (m_fileSearch->find(path).isEmpty())
            return false;
    }
    m_programLauncher->start(path);
    return true;
}

void SysInfoLauncher::StartSysInfo()
{
    bool started = false;
    try {
        started = findAndStart();
    } catch (const std::exception &) {
        started = false;
    }
    if (!started)
        MsgBox::show(QStringLiteral("此时系统信息不可用"), MsgBox::OkOnly);
}
