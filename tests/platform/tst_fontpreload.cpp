#include "platform/fontpreload.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include <fontconfig/fontconfig.h>

// The font configuration read before the application exists is the one the
// toolkit goes on with: Chinese texts find their face through it, and no
// second configuration is built beside it.
class TestFontPreload : public QObject
{
    Q_OBJECT

public:
    explicit TestFontPreload(FcConfig *preloaded)
        : m_preloaded(preloaded)
    { }

private slots:
    void toolkitKeepsPreloadedConfiguration();

private:
    FcConfig *m_preloaded;
};

void TestFontPreload::toolkitKeepsPreloadedConfiguration()
{
    QVERIFY(m_preloaded);
    QVERIFY(QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Noto Sans CJK SC"));
    QVERIFY(QFontMetrics(font).horizontalAdvance(QStringLiteral("请输入网址")) > 0);
    QCOMPARE(FcConfigGetCurrent(), m_preloaded);
}

int main(int argc, char *argv[])
{
    FontPreload fonts;
    QApplication app(argc, argv);
    fonts.wait();
    TestFontPreload test(FcConfigGetCurrent());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontpreload.moc"
