#pragma once

#include <QObject>
#include <QString>

// A plugin that lies beside the engine plugin, wherever that was loaded
// from, for work that costs a library of its own: loaded at the first need,
// and kept loaded once it is. Null, with the reason in error, when it cannot
// be loaded or is not a T.
QObject *siblingPluginInstance(const QString &fileName, QString *error);

template<typename T>
T *siblingPlugin(const QString &fileName, QString *error)
{
    T *plugin = qobject_cast<T *>(siblingPluginInstance(fileName, error));
    if (!plugin && error->isEmpty())
        *error = QStringLiteral("%1 不是所需的组件。").arg(fileName);
    return plugin;
}
