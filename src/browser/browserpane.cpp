#include "browserpane.h"

BrowserPane::BrowserPane(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

BrowserPane::~BrowserPane() = default;

void BrowserPane::GoHome()
{
    emit homeRequested();
}
