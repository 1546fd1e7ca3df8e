/*
 * Holds the caller in a nested event loop until the dialog finishes or is destroyed.
 */
#include "windowmodal.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

int WindowModal::answerOf(QDialog *shown)
{
    const QPointer<QDialog> dialog(shown);
    dialog->setWindowModality(Qt::WindowModal);
    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->show();
    loop.exec();
    // The guarded pointer is null if the dialog died during the loop, and deleting null does
    // nothing.
    const int answer = dialog ? dialog->result() : -1;
    delete dialog;
    return answer;
}
