#include "app/application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Application::prepareProcess();
    QApplication app(argc, argv);
    Application::installLocale(app);
    return 0;
}
