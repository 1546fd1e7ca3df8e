#pragma once

#include <QString>

#include <optional>

// The browser component's settings beside its home page, in [General] of the
// same browser.ini files (SettingsFiles::all()): the first file that has
// a key gives its value.
class BrowserSettings
{
public:
    // The value of key in [General] of the first file that has it; nullopt
    // when none has it or a file before it cannot be read.
    static std::optional<QString> value(const QString &key);

    // The folder downloads are proposed in: DownloadFolder, or when it is
    // empty or not usable the user's download folder of the desktop.
    static QString downloadFolder();
    static QString defaultDownloadFolder();
    // Why a DownloadFolder value cannot be used, as a sentence; empty when it
    // can (the empty value is the desktop's download folder).
    static QString downloadFolderProblem(const QString &value);
};
