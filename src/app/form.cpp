#include "form.h"

#include <QCloseEvent>

Form::Form(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void Form::Unload()
{
    close();
}

void Form::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit unloaded();
}

void Form::setBackground(const QColor &colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    setAutoFillBackground(true);
}
