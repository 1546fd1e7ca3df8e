/*
 * Drives OptionsDialog through clicks, keys and its own apply(), then checks the outcome from
 * outside: HomePage::fromSettings() reads the saved value back, and the settings file is compared
 * byte for byte. The tests share the user's file, the system file and the profile folder, which
 * init() clears, so a test writes the files it needs first and constructs the dialog after them.
 * Questions and messages go to a ScriptedMsgBox, whose answers are queued before the click that
 * raises them. Widgets are looked up by object name, so renaming one in the dialog breaks the
 * tests here.
 */
#include "browser/homepage.h"
#include "engine/profilefolder.h"
#include "options/optionsdialog.h"

#include "browser/settings/settingsfiles.h"
#include "profileinstances.h"
#include "scriptedmsgbox.h"
#include "smalltmpfs.h"
#include "testmain.h"
#include "writefile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

#include <unistd.h>

// The options dialog on real widgets: its texts and keyboard order, what it
// saves and what the browser then reads, the administrator's greyed values
// and the removal of browsing data, refused while a browser holds it.
namespace {

// The variable is used whole as one directory and not split at colons, so it must name a single
// folder for this path to be right.
QString systemFile()
{
    return qEnvironmentVariable("XDG_CONFIG_DIRS") + QStringLiteral("/quorvil/browser.ini");
}

// Never returns null: a missing name ends the whole program through qFatal, so callers use the
// result unchecked. A widget of that name but of another type than T counts as missing too.
template<typename T = QWidget>
T *child(const QDialog &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Takes the first button box found, which is enough while the dialog has just one. The caller must
// ask for a button the box holds, as button() gives null for others.
QPushButton *button(const QDialog &dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox *>()->button(which);
}

// Relative luminance as WCAG defines it for sRGB, from 0 for black to 1 for white. The three
// weights add up to 1, green counting most.
double luminance(QRgb rgb)
{
    auto linear = [](int value) {
        const double c = value / 255.0;
        // Dark channel values take the straight part of the sRGB curve: 10 / 255 is 0.039 and is
        // divided by 12.92, while 11 / 255 is 0.043 and goes through the power.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

// The contrast of a widget's text as drawn on the screen: the pixel farthest
// from the background against the background, its most common colour.
double drawnContrast(QWidget *widget)
{
    // RGB32 has no varying alpha, so two pixels of one colour share one key in the count.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // 1 is the ratio of a colour to itself, so a widget drawn in a single colour yields 1. Black
    // on white yields (1 + 0.05) / (0 + 0.05) = 21.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double a = luminance(it.key());
        const double b = luminance(background);
        // The lighter colour goes on top whichever of the two it is, so light text on a dark
        // background is measured the same way.
        best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
    }
    return best;
}

// Lists the top level only, hidden entries included. A folder that does not exist lists as empty,
// so an empty result fits both a folder that was emptied and one that was removed.
QStringList profileEntries()
{
    return QDir(ProfileFolder::path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void showsItsTextsInKeyboardOrder();
    void savedHomePageIsWhatHomeOpens();
    void badValueIsShownAndNotSaved_data();
    void badValueIsShownAndNotSaved();
    void addressIsStoredAsTheBrowserLoadsIt();
    void administratorsValuesAreGreyed_data();
    void administratorsValuesAreGreyed();
    void refusedFileIsShownAndKept();
    void unreadableFileIsReplacedWhenConfirmed();
    void fullDiskIsSaidAndTheFileKept();
    void deletesBrowsingDataWhenConfirmed();
    void keepsBrowsingDataWhileBrowserRuns();

private:
    // Lives as long as the test object and is not cleared by init(), so the tests keep apart by
    // using file names of their own in it.
    QTemporaryDir m_dir;
};

// Qt Test calls this before each test function and again before each data row. The results of the
// removals are ignored, since the files are often not there. Where the user's file is a symbolic
// link, remove() takes the link and leaves its target.
void TestOptionsDialog::init()
{
    QVERIFY(m_dir.isValid());
    QFile::remove(SettingsFiles::user());
    QFile::remove(systemFile());
    QDir(ProfileFolder::path()).removeRecursively();
}

void TestOptionsDialog::showsItsTextsInKeyboardOrder()
{
    OptionsDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Quorvil浏览器 选项"));
    QStringList groups;
    for (const QGroupBox *box : dialog.findChildren<QGroupBox *>())
        groups.append(box->title());
    QCOMPARE(groups, (QStringList{"主页", "下载", "浏览数据"}));

    dialog.show();
    // Focus exists only in an active window: without this step focusWidget() could be null, and
    // the loop below would send its keys to nothing.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog, 5000));
    QCOMPARE(QApplication::focusWidget(), child(dialog, "homePage"));
    QStringList order;
    // Nine stops and one step more: the tenth entry must be homePage again, which shows that Tab
    // wraps round and that no further widget takes focus.
    for (int i = 0; i < 10; ++i) {
        QWidget *focus = QApplication::focusWidget();
        const auto *push = qobject_cast<QPushButton *>(focus);
        // Buttons are recorded by their text, so this checks captions and order together; a line
        // edit has no caption and goes by its object name.
        order.append(push ? push->text() : focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(order,
             (QStringList{"homePage", "使用起始页", "选择文件…", "downloadFolder", "浏览…",
                          "删除浏览数据…", "确定", "取消", "应用", "homePage"}));
}

void TestOptionsDialog::savedHomePageIsWhatHomeOpens()
{
    const QString page = m_dir.filePath(QStringLiteral("首页.html"));
    QVERIFY(writeFile(page, "<html></html>"));
    // The comment line and the Zoom key are there to be found again at the end: saving must change
    // the home page and leave the rest of the user's file alone.
    QVERIFY(writeFile(SettingsFiles::user(), "# mine\n[General]\nZoom=2\n"));

    OptionsDialog dialog;
    // Stands in for the file dialog, which would otherwise wait for a user. The lambda holds page
    // by reference, so page has to outlive the dialog.
    dialog.setFileChooser([&page](QWidget *, const QString &) { return page; });
    auto *home = child<QLineEdit>(dialog, "homePage");
    QCOMPARE(home->text(), QString());
    QTest::mouseClick(child(dialog, "chooseHomeFile"), Qt::LeftButton);
    QCOMPARE(home->text(), page);
    // Apply saves while the dialog stays in use, so the same dialog can go on to test Cancel.
    QTest::mouseClick(button(dialog, QDialogButtonBox::Apply), Qt::LeftButton);
    QCOMPARE(HomePage::fromSettings().url(), QUrl::fromLocalFile(page));

    // Cancel keeps what was applied and drops what was typed since.
    home->setText(QStringLiteral("https://typed.example/"));
    QTest::mouseClick(button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(HomePage::fromSettings().url(), QUrl::fromLocalFile(page));

    // The start page is an empty value that overrides the system's page.
    QVERIFY(writeFile(systemFile(), "[General]\nHomePage=https://system.example/\n"));
    // A new dialog, because the system file was written after the first one had read its values.
    // The user's page must still win over the system's.
    OptionsDialog again;
    QCOMPARE(child<QLineEdit>(again, "homePage")->text(), page);
    QTest::mouseClick(child(again, "useStartPage"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(again, "homePage")->text(), QString());
    QTest::mouseClick(button(again, QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QCOMPARE(HomePage::fromSettings().url(), HomePage::startPage());

    QFile file(SettingsFiles::user());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // HomePage= has to stay in the file as an empty line. If the key were dropped instead, the
    // system's page would apply again.
    QCOMPARE(file.readAll(), QByteArray("# mine\n[General]\nZoom=2\nHomePage=\n"));
}

void TestOptionsDialog::badValueIsShownAndNotSaved_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem");

    // The expected text comes from HomePage itself, so the dialog must pass on that reason
    // unchanged, whatever its wording.
    QTest::newRow("no scheme") << "homePage"
                               << "www.example.org"
                               << HomePage::fromValue(QStringLiteral("www.example.org")).problem();
    QTest::newRow("missing file") << "homePage"
                                  << "/no/such/home.html" << QStringLiteral("找不到这个本地文件。");
    QTest::newRow("relative folder") << "downloadFolder"
                                     << "Downloads" << QStringLiteral("它不是文件夹的绝对路径。");
    // /dev/null exists on the system but is not a directory, which separates this case from a path
    // that is missing.
    QTest::newRow("a file for a folder") << "downloadFolder"
                                         << "/dev/null" << QStringLiteral("这个路径不是文件夹。");
}

// The key does double duty: it is the object name of the field, and with "Problem" added that of
// the label below test, as in homePage and homePageProblem.
void TestOptionsDialog::badValueIsShownAndNotSaved()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, problem);

    ScriptedMsgBox box;
    OptionsDialog dialog;
    const QByteArray name = key.toLatin1();
    auto *problemLabel = child<QLabel>(dialog, (name + "Problem").constData());
    // isHidden() and not isVisible(): the dialog is never shown here, and the children of an
    // unshown window are not visible even when nothing has hidden them.
    QVERIFY(problemLabel->isHidden());
    child<QLineEdit>(dialog, name.constData())->setText(value);
    QVERIFY(!problemLabel->isHidden());
    QCOMPARE(problemLabel->text(), problem);

    QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(box.calls().size(), 1);
    // The prompt must quote the value on a line of its own, with the reason on the next line.
    QVERIFY(box.calls().first().prompt.contains(u'\n' + value + u'\n' + problem));
    if (key == QLatin1String("homePage"))
        QVERIFY(box.calls().first().prompt.contains(
            QStringLiteral("设置 HomePage 的值不是可用的主页地址：")));
    QCOMPARE(box.calls().first().title, QStringLiteral("Quorvil浏览器 选项"));
    // init() removed the file, so its absence shows that the refused save did not even create one.
    QVERIFY(!QFileInfo::exists(SettingsFiles::user()));
}

// An address with a space, a Chinese letter and a '|' is taken, as a
// browser's address box takes it, and stored percent-encoded.
void TestOptionsDialog::addressIsStoredAsTheBrowserLoadsIt()
{
    ScriptedMsgBox box;
    OptionsDialog dialog;
    auto *home = child<QLineEdit>(dialog, "homePage");
    home->setText(QStringLiteral("http://127.0.0.1:18400/new 页?q=a|b"));
    QVERIFY(child(dialog, "homePageProblem")->isHidden());
    QVERIFY(dialog.apply());
    QCOMPARE(box.calls().size(), 0);
    // Traced: the space becomes %20, 页 its three UTF-8 bytes E9 A1 B5, and '|' becomes %7C, while
    // '?' and '=' stay as they are because they divide the address.
    const QString stored = QStringLiteral("http://127.0.0.1:18400/new%20%E9%A1%B5?q=a%7Cb");
    // The field is rewritten too, so the user sees the address that was stored.
    QCOMPARE(home->text(), stored);
    QCOMPARE(HomePage::fromSettings().value(), stored);
    QCOMPARE(HomePage::fromSettings().url(), QUrl(stored));

    // A value still refused says why, and not that it has no scheme.
    home->setText(QStringLiteral("http://exa mple.org/"));
    // A space can be percent-encoded in a path, as above, but in a host name it is refused.
    QCOMPARE(child<QLabel>(dialog, "homePageProblem")->text(),
             QStringLiteral("网址中的主机名无效：主机名里不能有空格或其他特殊字符。"));
}

void TestOptionsDialog::administratorsValuesAreGreyed_data()
{
    QTest::addColumn<QByteArray>("policy");
    QTest::addColumn<bool>("homeFixed");
    QTest::addColumn<bool>("downloadFixed");

    QTest::newRow("nothing fixed") << QByteArray("HomePageLocked=no\n") << false << false;
    QTest::newRow("home page locked") << QByteArray("HomePageLocked=yes\n") << true << false;
    QTest::newRow("no downloads") << QByteArray("Downloads=no\n") << false << true;
    QTest::newRow("both") << QByteArray("Downloads=no\nHomePageLocked=yes\n") << true << true;
}

void TestOptionsDialog::administratorsValuesAreGreyed()
{
    QFETCH(QByteArray, policy);
    QFETCH(bool, homeFixed);
    QFETCH(bool, downloadFixed);

    // The text ends inside [Policy], so a row needs to give only the keys of that section.
    QVERIFY(writeFile(systemFile(),
                      "[General]\nHomePage=https://portal.corp.example/\n[Policy]\n" + policy));
    QVERIFY(writeFile(SettingsFiles::user(), "[General]\nHomePage=https://mine.example/\n"));
    const QByteArray usersFile = "[General]\nHomePage=https://mine.example/\n";

    OptionsDialog dialog;
    // The dialog must be on the screen here, because the checks below use isVisible() and measure
    // drawn text.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, 5000));
    QCOMPARE(child<QLineEdit>(dialog, "homePage")->text(),
             homeFixed ? QStringLiteral("https://portal.corp.example/")
                       : QStringLiteral("https://mine.example/"));
    for (const char *name : {"homePage", "useStartPage", "chooseHomeFile"})
        QCOMPARE(child(dialog, name)->isEnabled(), !homeFixed);
    for (const char *name : {"downloadFolder", "browseDownloadFolder"})
        QCOMPARE(child(dialog, name)->isEnabled(), !downloadFixed);
    QCOMPARE(child(dialog, "homePageFixed")->isVisible(), homeFixed);
    QCOMPARE(child(dialog, "downloadFolderFixed")->isVisible(), downloadFixed);
    // Compared in each row, also where the note is hidden, so the dialog has to set the text
    // whether or not the value is fixed.
    QCOMPARE(child<QLabel>(dialog, "homePageFixed")->text(), QStringLiteral("由系统管理员设置"));
    // No folder was set: downloads are off.
    QCOMPARE(child<QLabel>(dialog, "downloadFolderFixed")->text(),
             QStringLiteral("系统管理员已禁止下载"));
    // Each note shown is readable: WCAG asks 4.5:1 of text.
    for (const char *name : {"homePageFixed", "downloadFolderFixed"}) {
        QWidget *note = child(dialog, name);
        if (note->isVisible())
            QVERIFY2(drawnContrast(note) >= 4.5,
                     qPrintable(QStringLiteral("%1 at %2:1").arg(name).arg(drawnContrast(note))));
    }

    // What is greyed is never written.
    QVERIFY(dialog.apply());
    QFile file(SettingsFiles::user());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // In the locked rows the field shows the administrator's page, and saving that would overwrite
    // the user's own choice, which must return once the lock is lifted.
    QCOMPARE(file.readAll(), usersFile);
}

void TestOptionsDialog::refusedFileIsShownAndKept()
{
    const QString target = m_dir.filePath(QStringLiteral("elsewhere.ini"));
    QVERIFY(writeFile(target, "[General]\nHomePage=https://kept.example/\n"));
    // QFile::link() does not create the folder that the link is to stand in.
    QVERIFY(QDir().mkpath(QFileInfo(SettingsFiles::user()).path()));
    QVERIFY(QFile::link(target, SettingsFiles::user()));

    ScriptedMsgBox box;
    OptionsDialog dialog;
    dialog.show();
    auto *banner = child<QLabel>(dialog, "fileProblem");
    QVERIFY(banner->isVisible());
    QVERIFY2(banner->text().contains(QStringLiteral("它是一个符号链接")),
             qPrintable(banner->text()));
    // The value is still read through the link; only saving is refused.
    QCOMPARE(child<QLineEdit>(dialog, "homePage")->text(), QStringLiteral("https://kept.example/"));

    child<QLineEdit>(dialog, "homePage")->setText(QStringLiteral("https://new.example/"));
    QVERIFY(!dialog.apply());
    QCOMPARE(box.calls().size(), 1);
    QCOMPARE(box.calls().first().prompt, banner->text());
    // Both ends are checked: the target keeps its bytes, and the link is still a link. A save that
    // renamed a new file into place would pass the first check and fail the second.
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[General]\nHomePage=https://kept.example/\n"));
    QVERIFY(QFileInfo(SettingsFiles::user()).isSymLink());
}

void TestOptionsDialog::unreadableFileIsReplacedWhenConfirmed()
{
    if (::geteuid() == 0)
        QSKIP("root reads a file of mode 000; CTest runs this as another user too");
    QVERIFY(writeFile(SettingsFiles::user(), "[General]\nHomePage=https://old.example/\n"));
    // An empty permission set is mode 000, so the file exists but its owner cannot open it.
    QVERIFY(QFile::setPermissions(SettingsFiles::user(), {}));

    ScriptedMsgBox box;
    OptionsDialog dialog;
    dialog.show();
    auto *banner = child<QLabel>(dialog, "fileProblem");
    QVERIFY(banner->isVisible());
    QVERIFY2(banner->text().contains(QStringLiteral("无法读取：无法读取这个文件：没有读取权限。")),
             qPrintable(banner->text()));
    child<QLineEdit>(dialog, "homePage")->setText(QStringLiteral("https://new.example/"));

    // The answer is queued first because apply() asks its question before it returns.
    box.enqueue(MsgBox::No);
    QVERIFY(!dialog.apply());
    QCOMPARE(box.calls().size(), 1);
    QVERIFY(box.calls().first().prompt.endsWith(QStringLiteral("要替换它吗？")));
    // The second button is No, so pressing Return without reading leaves the file in place.
    QCOMPARE(box.calls().first().style,
             MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2);
    // The content cannot be read for comparison; the untouched mode 000 shows instead that the
    // file was not replaced.
    QCOMPARE(QFileInfo(SettingsFiles::user()).permissions(), QFileDevice::Permissions());

    box.enqueue(MsgBox::Yes);
    QVERIFY(dialog.apply());
    QCOMPARE(HomePage::fromSettings().value(), QStringLiteral("https://new.example/"));
    QVERIFY(banner->isHidden());
}

void TestOptionsDialog::fullDiskIsSaidAndTheFileKept()
{
    // Declared first and so destroyed last, after the dialog and the open file that use this
    // folder.
    const SmallTmpfs disk(QFileInfo(SettingsFiles::user()).path());
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.problem()));
    // The download folder named here exists, so the save is not stopped by a bad value before it
    // reaches the disk.
    const QByteArray before = "; mine\n[General]\nHomePage=https://old.example/\nDownloadFolder="
        + QFile::encodeName(m_dir.path()) + '\n';
    QVERIFY(writeFile(SettingsFiles::user(), before));
    // Filled only after the settings file is written, while there is still room for it.
    QVERIFY(disk.fill(0));

    ScriptedMsgBox box;
    OptionsDialog dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog, 5000));
    auto *home = child<QLineEdit>(dialog, "homePage");
    QCOMPARE(QApplication::focusWidget(), home);
    // Selects the old address, so that the typed one replaces it and is not added to it.
    QTest::keyClick(home, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(home, QStringLiteral("https://new.example/"));
    QTest::keyClick(home, Qt::Key_Return);

    QCOMPARE(box.calls().size(), 1);
    QCOMPARE(box.calls().first().prompt,
             QStringLiteral("无法保存设置到 %1：写入时出错：磁盘空间不足。原有的设置文件没有改动。")
                 .arg(SettingsFiles::user()));
    QCOMPARE(box.calls().first().style, MsgBox::OkOnly | MsgBox::Critical);
    // A failed save must leave the dialog open with the typed address in it, so the user can free
    // some space and try again.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(home->text(), QStringLiteral("https://new.example/"));
    QFile file(SettingsFiles::user());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestOptionsDialog::deletesBrowsingDataWhenConfirmed()
{
    const QString profile = ProfileFolder::path();
    for (const char *name :
         {"Cookies", "Local Storage/leveldb/000003.log", "cache/Cache_Data/index", ".hidden"})
        QVERIFY(writeFile(profile + u'/' + QLatin1String(name), "data"));
    const QString outside = m_dir.filePath(QStringLiteral("outside/keep"));
    QVERIFY(writeFile(outside, "x"));
    // The link leads out of the profile: deleting must remove the link itself and not follow it to
    // the folder behind.
    QVERIFY(QFile::link(QFileInfo(outside).path(), profile + QStringLiteral("/link")));

    ScriptedMsgBox box;
    OptionsDialog dialog;
    box.enqueue(MsgBox::No);
    QTest::mouseClick(child(dialog, "deleteBrowsingData"), Qt::LeftButton);
    QCOMPARE(box.calls().size(), 1);
    QVERIFY(box.calls().first().prompt.contains(
        QStringLiteral("Cookie、缓存和网站存储的数据都将删除")));
    // Five at the top level: Cookies, Local Storage, cache, .hidden and link. The nested files
    // count through their folders.
    QCOMPARE(profileEntries().size(), 5);

    // Starts the list of calls anew, so call 0 is the question and call 1 the message about the
    // result.
    box.clear();
    box.enqueue(MsgBox::Yes);
    box.enqueue(MsgBox::Ok);
    QTest::mouseClick(child(dialog, "deleteBrowsingData"), Qt::LeftButton);
    QCOMPARE(box.calls().size(), 2);
    QCOMPARE(box.calls().at(1).prompt, QStringLiteral("浏览数据已删除。"));
    QCOMPARE(profileEntries(), QStringList());
    QVERIFY(QFileInfo::exists(outside));
}

void TestOptionsDialog::keepsBrowsingDataWhileBrowserRuns()
{
    using namespace ProfileInstances;
    const QString page = m_dir.filePath(QStringLiteral("store.html"));
    QVERIFY(writeFile(page, storePage));
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // Held by pointer so that the browser can be ended in the middle of the test. It gets the data
    // home of this process, so that both work on the same profile folder.
    auto browser = std::make_unique<Instance>(m_dir.path(), dataHome, QStringLiteral("running"),
                                              QUrl::fromLocalFile(page), QStringLiteral("k"), 3);
    QCOMPARE(browser->pageKeys(), keys(QStringLiteral("k"), 3));
    // Taken after the page has reported its three keys, so the profile is in use by then and its
    // lock file can be expected in the list.
    const QStringList before = profileEntries();
    QVERIFY2(before.contains(QStringLiteral("quorvil.lock")), qPrintable(before.join(u',')));

    ScriptedMsgBox box;
    OptionsDialog dialog;
    // Two answers: Yes to the question, then Ok to the message that refuses. The refusal comes
    // only after the user has confirmed.
    box.enqueue(MsgBox::Yes);
    box.enqueue(MsgBox::Ok);
    QTest::mouseClick(child(dialog, "deleteBrowsingData"), Qt::LeftButton);
    QCOMPARE(box.calls().size(), 2);
    QVERIFY2(box.calls().at(1).prompt.contains(QStringLiteral("正在使用这些浏览数据")),
             qPrintable(box.calls().at(1).prompt));
    QVERIFY(box.calls().at(1).prompt.contains(QStringLiteral("没有删除任何数据")));
    QCOMPARE(profileEntries(), before);

    // Once the browser has ended its data goes, and the next one starts
    // with none of it.
    QVERIFY(browser->quit());
    browser.reset();
    box.clear();
    box.enqueue(MsgBox::Yes);
    box.enqueue(MsgBox::Ok);
    // The same dialog is clicked again, so it has to find out at each click whether a browser
    // holds the profile, and not just once when it is constructed.
    QTest::mouseClick(child(dialog, "deleteBrowsingData"), Qt::LeftButton);
    QCOMPARE(box.calls().at(1).prompt, QStringLiteral("浏览数据已删除。"));
    QCOMPARE(profileEntries(), QStringList());
    // Started with a count of 0 where the first browser had 3, so a key reported here could only
    // be left over from that one.
    Instance next(m_dir.path(), dataHome, QStringLiteral("next"), QUrl::fromLocalFile(page),
                  QString(), 0);
    QCOMPARE(next.pageKeys(), QStringList());
    QVERIFY(next.quit());
}

QUORVIL_TEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
