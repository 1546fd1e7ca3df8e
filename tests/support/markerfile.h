#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// What the marker program wrote about how it was started.
struct MarkerFile
{
    int argc = 0;
    QString argv0;

    static MarkerFile read(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        return {lines.value(0).toInt(), lines.value(1)};
    }
};
