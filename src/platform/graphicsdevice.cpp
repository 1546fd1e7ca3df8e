#include "graphicsdevice.h"

#include <filesystem>
#include <string_view>
#include <system_error>

bool hasGraphicsDevice(const QString &deviceFolder)
{
#ifdef Q_OS_LINUX
    namespace fs = std::filesystem;
    const fs::path devices = deviceFolder.toStdString();
    // The nodes are character devices, links to them stand beside, and a
    // missing entry or folder is none: each is told by its name alone.
    std::error_code error;
    if (fs::exists(devices / "nvidiactl", error) || fs::exists(devices / "nvidia0", error))
        return true;
    for (fs::directory_iterator entry(devices / "dri", error), end; !error && entry != end;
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
