/*
 * Prepares pages to print, answers the print dialog, and checks the outcome with command-line
 * tools and the process's memory map. Tools go through runTool, which blocks the caller; pdfText
 * turns its failure into a message that then shows up in a test's failed comparison.
 */
#include "printcheck.h"

#include "localhttpserver.h"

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
    // Queued, so that a handler called from within the dialog returns before the dialog closes.
    QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
}

bool runTool(const QString &program, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.start(program, arguments);
    // Also false when the program could not be started, not only after 10 s.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString pdfText(const QString &path)
{
    QByteArray text;
    if (!runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}, &text))
        return QStringLiteral("pdftotext failed or did not finish");
    return QString::fromUtf8(text);
}

bool isLoaded(const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

void addPrintPages(LocalHttpServer &server)
{
    server.addPage("/plain.html", "<html><head><title>Plain</title></head><body>p</body></html>");
    server.addPage("/quiet.html",
                   "<html><head><title>Quiet</title></head><body>"
                   "<p>Quorvil 安静 0815</p></body></html>");
    // The title changes only once window.print() has returned, so a test can wait for the title.
    server.addPage("/printing.html",
                   "<html><head><title>Printing</title></head><body>"
                   "<h1>Quorvil 打印 4711</h1><script>"
                   "setTimeout(() => { window.print(); document.title = 'printed'; }, 300);"
                   "</script></body></html>");
}
