#pragma once

#include <QByteArrayList>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

// The files below dir that hold any of needles, reading at most 64 MiB of
// each; filesRead counts the files read.
inline QStringList filesHolding(const QString &dir, const QByteArrayList &needles,
                                int *filesRead = nullptr)
{
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int read = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++read;
        const QByteArray content = file.read(64 * 1024 * 1024);
        for (const QByteArray &needle : needles) {
            if (content.contains(needle)) {
                found.append(file.fileName());
                break;
            }
        }
    }
    if (filesRead)
        *filesRead = read;
    return found;
}
