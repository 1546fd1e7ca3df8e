/*
 * Loads a named plugin from the folder of the module that holds this code.
 */
#include "siblingplugin.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <dlfcn.h>

QObject *siblingPluginInstance(const QString &fileName, QString *error)
{
    // Only its address matters: dladdr maps it to the file of the module containing it.
    static const char anchor = 0;
    Dl_info self{};
    if (!::dladdr(&anchor, &self) || !self.dli_fname) {
        *error = QStringLiteral("找不到浏览器引擎模块所在的文件夹。");
        return nullptr;
    }
    QPluginLoader loader(
        QFileInfo(QString::fromLocal8Bit(self.dli_fname)).dir().filePath(fileName));
    QObject *instance = loader.instance();
    if (!instance)
        *error = loader.errorString();
    // Destroying the loader does not unload the library, so the instance outlives it.
    return instance;
}
