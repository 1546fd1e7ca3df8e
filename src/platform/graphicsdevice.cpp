#include "graphicsdevice.h"

#include <QDir>

#include <filesystem>
#include <string_view>
#include <system_error>

bool hasGraphicsDevice(const QString &deviceFolder)
{
#ifdef Q_OS_LINUX
    const QDir devices(deviceFolder);
    if (devices.exists(QStringLiteral("nvidiactl")) || devices.exists(QStringLiteral("nvidia0")))
        return true;
    // Every entry by its name: the nodes are character devices, links to
    // them stand beside, and a missing folder has none.
    std::error_code error;
    const std::filesystem::path dri = devices.filePath(QStringLiteral("dri")).toStdString();
    for (std::filesystem::directory_iterator entry(dri, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (std::string_view(name).starts_with("renderD")
            || std::string_view(name).starts_with("card"))
            return true;
    }
    return false;
#else
    Q_UNUSED(deviceFolder);
    return true;
#endif
}
