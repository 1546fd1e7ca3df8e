// The cheapest Qt Widgets program that draws the texts the browser's main
// window draws at start: the same CJK interface face, the search box's text
// in the bold Song-style face at 14 pt, a label of Chinese words in that face,
// and ten tabs whose pages each hold a label of ideographic full stops.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFont ui = QApplication::font();
    ui.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                    QStringLiteral("WenQuanYi Micro Hei"), ui.family()});
    QApplication::setFont(ui);

    QFont song = ui;
    song.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK"),
                      QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Sans CJK SC")});
    song.setPointSizeF(14.25);
    song.setBold(true);

    QWidget window;
    window.setWindowTitle(QStringLiteral("same texts"));
    window.setFixedSize(970, 634);
    QLineEdit search(QStringLiteral("请输入网址或搜索内容"), &window);
    search.setFont(song);
    search.setGeometry(168, 8, 681, 33);
    QLabel words(QStringLiteral("设置 主页 关于"), &window);
    words.setFont(song);
    words.setGeometry(856, 8, 110, 33);
    QTabWidget tabs(&window);
    tabs.setGeometry(8, 80, 953, 553);
    for (int i = 0; i < 10; ++i)
        tabs.addTab(new QLabel(QStringLiteral("。。。。。。")), QStringLiteral("Tab %1").arg(i));
    window.show();
    return app.exec();
}
