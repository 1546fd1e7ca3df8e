/*
 * Fills in and accepts an open print dialog, reads a printed PDF back through pdftotext, and
 * searches this process's memory map, which needs Linux's /proc, for a loaded library.
 */
#include "printcheck.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QProcess>

void printToFile(QDialog *dialog, const QString &path)
{
    auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
    printers->setCurrentIndex(printers->count() - 1);
    dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(path);
    // Queued, so the dialog closes once control is back in the event loop, not inside the caller's
    // handler.
    QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
}

QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!process.waitForFinished(10000))
        return QStringLiteral("pdftotext did not finish");
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool isLoaded(const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}
