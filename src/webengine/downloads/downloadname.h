#pragma once

#include <QString>

// The name a server or page proposes for a file, made fit to propose in the
// save dialog: a plain name in the folder, never a path, a hidden file, a
// name that reads differently from what it is, or one the file system
// refuses.
namespace DownloadName {

// The longest name, in bytes of UTF-8, that is proposed; file systems take 255.
constexpr int maxBytes = 200;

QString safe(const QString &suggested);

} // namespace DownloadName
