// The least a Qt Widgets program with a tab strip of ten pages costs:
// one QTabWidget, ten empty tabs, at the browser's client size.
#include <QApplication>
#include <QTabWidget>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTabWidget tabs;
    tabs.setWindowTitle(QStringLiteral("bare tabs"));
    for (int i = 0; i < 10; ++i)
        tabs.addTab(new QWidget, QStringLiteral("Tab %1").arg(i));
    tabs.setFixedSize(970, 634);
    tabs.show();
    return app.exec();
}
