/*
 * Checks the setup that holds for the whole process: identity, Chinese locale and font, engine
 * flags, icon, and what a start leaves unloaded. Tests that depend on the locale install it
 * themselves. The last test reads the memory map of the process, where a loaded library normally
 * stays, so no test before it may load an image-format plugin or the browser engine.
 */
#include "app/application.h"
#include "app/windows.h"
#include "core/appidentity.h"
#include "debug_panel/form2.h"
#include "main_window/form1.h"
#include "testmain.h"
#include "windowreset.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QTest>

#include <unistd.h>

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void identity()
    {
        QCOMPARE(AppIdentity::title(), QStringLiteral("Quorvil浏览器"));
        QCOMPARE(AppIdentity::major(), qint16(3));
        QCOMPARE(AppIdentity::minor(), qint16(0));
        QCOMPARE(AppIdentity::revision(), qint16(0));
        QCOMPARE(AppIdentity::versionText(), QStringLiteral("3.0.0"));
    }

    void chineseLocaleAndToolkitTranslations()
    {
        Application::installLocale(*qApp);
        QCOMPARE(QLocale().language(), QLocale::Chinese);
        QCOMPARE(QLocale().territory(), QLocale::China);
        // Texts that the toolkit provides, such as its standard buttons.
        QVERIFY(
            QCoreApplication::translate("QPlatformTheme", "&Yes").contains(QStringLiteral("是")));
        QVERIFY(
            QCoreApplication::translate("QPlatformTheme", "&No").contains(QStringLiteral("否")));
        // A display name would be appended to every window title on X11.
        QCOMPARE(QApplication::applicationDisplayName(), QApplication::applicationName());
    }

    // Qt's user-interface font on a Chinese desktop is a CJK face, so no
    // text of the program needs a fallback font.
    void interfaceFontCarriesChineseAndLatin()
    {
        Application::installLocale(*qApp);
        const QFont font = QApplication::font();
        // Only the first family is compared, because it is the preferred one and later entries are
        // fallbacks.
        QCOMPARE(font.families().value(0), QStringLiteral("Noto Sans CJK SC"));
        const QFontMetrics metrics(font);
        // The sample mixes Chinese punctuation, Latin letters, a space, a digit and Chinese
        // characters. Each fits in one QChar, so no surrogate pairs need joining.
        for (QChar c : QStringLiteral("。Tab 0请输入"))
            QVERIFY2(metrics.inFontUcs4(c.unicode()), qPrintable(QString(c)));
    }

    void sandboxIsSwitchedOffOnlyForRoot()
    {
        // A flag that is already set must survive, with the new one appended after a space.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        Application::prepareProcess();
        // The second call must not append the flag again. Chromium refuses to run as root with its
        // sandbox on, so root gets --no-sandbox once and other users keep the variable unchanged.
        Application::prepareProcess();
        QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
                 ::geteuid() == 0 ? QByteArray("--disable-gpu --no-sandbox")
                                  : QByteArray("--disable-gpu"));
    }

    void mainWindowAndPanelShowTheApplicationIcon()
    {
        Application::installLocale(*qApp);
        const QIcon icon = AppIdentity::icon();
        // QIcon may return a smaller pixmap than asked for but does not scale up, so equal sizes
        // show that the icon really offers 48 pixels.
        for (int size : {16, 32, 48})
            QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
        Form1 *main = Windows::instance().Form1.get();
        Form2 *panel = Windows::instance().Form2.get();
        QVERIFY(!main->windowIcon().isNull());
        // Pixmaps have no equality operator, so the pictures are compared as images.
        QCOMPARE(main->windowIcon().pixmap(32).toImage(), icon.pixmap(32).toImage());
        QCOMPARE(panel->windowIcon().pixmap(32).toImage(), icon.pixmap(32).toImage());
        unloadAllWindows();
    }

    // The main window's pictures are read without asking every image-format
    // plugin whether it reads them, and the engine's texts wait for the engine.
    void startUpLoadsNoImagePluginNorEngineTexts()
    {
        Application::installLocale(*qApp);
        Form1 *main = Windows::instance().Form1.get();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // Linux lists each mapped file here with its path, so a loaded plugin shows up by its
        // imageformats directory.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains("/imageformats/"), "an image-format plugin was loaded");
        QVERIFY(!mapped.contains("libQt6WebEngineCore"));
        // translate returns the source text when no installed translator knows it, so "Back" means
        // that the engine's Chinese texts are not loaded.
        QCOMPARE(QCoreApplication::translate("RenderViewContextMenuQt", "Back"),
                 QStringLiteral("Back"));
        unloadAllWindows();
    }
};

QUORVIL_TEST_MAIN(TestApplication)
#include "tst_application.moc"
