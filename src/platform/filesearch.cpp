#include "filesearch.h"

#include "core/runtimeerror.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

QString FileSearch::find(const QString &path)
{
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        throw RuntimeError(QStringLiteral("文件名或路径无效: %1").arg(path));

#ifdef Q_OS_WIN
    const std::filesystem::path native(path.toStdWString());
#else
    const std::filesystem::path native(QFile::encodeName(path).toStdString());
#endif
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(native, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return {};
    if (error)
        throw RuntimeError(
            QStringLiteral("无法搜索 %1: %2").arg(path, QString::fromLocal8Bit(error.message())));
    return std::filesystem::is_regular_file(status) ? QFileInfo(path).fileName() : QString();
}
