/*
 * Looks up one file by path through std::filesystem, with QString converted to the platform's own
 * path form and back. Both entry points reject unusable paths first and turn system errors into
 * RuntimeError.
 */
#include "filesearch.h"

#include "core/runtimeerror.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path nativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString fromNative(const std::filesystem::path &path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
#endif
}

void checkUsable(const QString &path)
{
    // A system call would end the name at an embedded NUL and so look at a different file.
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        throw RuntimeError(QStringLiteral("文件名或路径无效: %1").arg(path));
}

} // namespace

QString FileSearch::find(const QString &path)
{
    checkUsable(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(nativePath(path), error);
    // Tested before error, because a library may set the error code for a missing file too, and
    // absence must give "" instead of an exception.
    if (status.type() == std::filesystem::file_type::not_found)
        return {};
    if (error)
        throw RuntimeError(
            QStringLiteral("无法搜索 %1: %2").arg(path, QString::fromLocal8Bit(error.message())));
    // status() follows links, so a link to an ordinary file counts; a folder gives "".
    return std::filesystem::is_regular_file(status) ? QFileInfo(path).fileName() : QString();
}

QString FileSearch::absolutePath(const QString &path)
{
    // Must precede checkUsable, which throws on an empty path.
    if (path.isEmpty())
        return path;
    checkUsable(path);
    std::error_code error;
    // The same rule the operating system applies to the relative path that
    // find hands it: the working directory in front, nothing else changed.
    const std::filesystem::path absolute = std::filesystem::absolute(nativePath(path), error);
    if (error)
        throw RuntimeError(QStringLiteral("无法确定 %1 的完整路径: %2")
                               .arg(path, QString::fromLocal8Bit(error.message())));
    return fromNative(absolute);
}
