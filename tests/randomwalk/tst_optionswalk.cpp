/*
 * Random actions go to a real OptionsDialog, and each one is mirrored in Model before the checks
 * at the end of the step. Model keeps what the boxes show apart from what is saved: save() carries
 * shown values into the saved ones, and open() copies them back for a new dialog. The user's
 * settings file is the state shared by the dialog, the readers being checked and the lines
 * appended as another program. A mismatch reports the seed, the step, the latest actions and the
 * file.
 */
#include "browser/browsersettings.h"
#include "browser/homepage.h"
#include "browser/settings/settingsfile.h"
#include "options/optionsdialog.h"

#include "browser/settings/settingsfiles.h"
#include "scriptedmsgbox.h"
#include "testmain.h"
#include "writefile.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A seeded walk over the options program's dialog as a user and other
// programs would use it: typing and picking values, Apply, OK and Cancel
// (each followed by a fresh dialog), and lines that another program adds to
// the file in between. After every step the dialog's boxes, the values the
// browser reads and the other program's lines are compared with a model.
namespace {

// An unset variable, or one that is not wholly an unsigned number, gives the fallback, because the
// conversion then leaves ok false.
quint64 envNumber(const char *name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// One text to enter in a box, with the outcome expected when it is saved.
struct Value
{
    QString text;
    bool usable;
    // Null means the text is saved as typed; save() tests isNull() for this.
    QString stored = QString(); // what a save writes and the box then shows, when not text
};

// The saved pair changes only in save(), the shown pair with each edit. Both start empty, which
// fits a run that begins without a settings file.
struct Model
{
    QString savedHome;
    QString savedDownload;
    QString shownHome;
    QString shownDownload;
    int boxes = 0; // message boxes shown so far
    QList<std::pair<QString, QString>> foreign; // "group/key", value
};

} // namespace

class TestOptionsWalk : public QObject
{
    Q_OBJECT

private slots:
    void walk();
};

void TestOptionsWalk::walk()
{
    const quint64 seed = envNumber("QUORVIL_WALK_SEED", 20261222);
    // A tenth of the configured count: the default 20000 gives 2000 steps, and a value below 10
    // gives none.
    const quint64 steps = envNumber("QUORVIL_WALK_STEPS", 20000) / 10;
    // The generator takes 32 bits, so seeds that differ only above them give the same walk.
    QRandomGenerator random{quint32(seed)};

    QTemporaryDir dir;
    // Both names carry spaces, non-ASCII letters and characters such as ; and # that have a
    // meaning in settings files, so writing and reading back must preserve them. Both are created
    // on disk because a path to a missing file is among the unusable values.
    const QString page = dir.filePath(QStringLiteral("首页 a;b#c.html"));
    const QString folder = dir.filePath(QStringLiteral("下载 ;#=\"文件夹"));
    QVERIFY(writeFile(page, "<html></html>"));
    QVERIFY(QDir().mkpath(folder));
    const QList<Value> homes = {
        {QStringLiteral("https://portal.corp.example/"), true},
        {QStringLiteral("http://127.0.0.1:8080/a?b=1,2;c=3#x"), true},
        {QStringLiteral("  https://spaces.example/  "), true,
         QStringLiteral("https://spaces.example/")},
        {QStringLiteral("http://127.0.0.1:8080/new 页?q=a|b"), true,
         QStringLiteral("http://127.0.0.1:8080/new%20%E9%A1%B5?q=a%7Cb")},
        {QStringLiteral("about:blank"), true},
        {QStringLiteral("file:///tmp/x\\y.html"), false},
        {QString(), true},
        {page, true},
        {QStringLiteral("www.example.org"), false},
        {QStringLiteral("relative/page.html"), false},
        {QStringLiteral("/no/such/file.html"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("@Variant(\\0)"), false},
        {QStringLiteral("\"https://quoted.example/\""), false},
    };
    const QList<Value> downloads = {
        {QString(), true},
        {folder, true},
        {QStringLiteral("Downloads"), false},
        {QStringLiteral("/dev/null"), false},
    };

    // A file left from an earlier run would give the first dialog values that the empty model does
    // not have.
    QFile::remove(SettingsFiles::user());
    ScriptedMsgBox box;
    Model model;
    std::unique_ptr<OptionsDialog> dialog;
    // Unsaved edits end with the old dialog, so the shown values return to the saved ones. The
    // file chooser is set on each new dialog, and always answers with the page made above.
    auto open = [&] {
        dialog = std::make_unique<OptionsDialog>();
        dialog->setFileChooser([&page](QWidget *, const QString &) { return page; });
        model.shownHome = model.savedHome;
        model.shownDownload = model.savedDownload;
    };
    // Looked up at each use, since open() replaces the dialog and a kept pointer would dangle.
    auto edit = [&](const char *name) {
        return dialog->findChild<QLineEdit *>(QLatin1String(name));
    };
    auto click = [&](QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); };
    auto standard = [&](QDialogButtonBox::StandardButton which) {
        return dialog->findChild<QDialogButtonBox *>()->button(which);
    };
    auto find = [&](const QList<Value> &pool, const QString &text) {
        return std::find_if(pool.cbegin(), pool.cend(),
                            [&](const Value &v) { return v.text == text; });
    };
    // The end check comes first so that a text outside the pool is not dereferenced; such a text
    // counts as usable.
    auto usable = [&](const QList<Value> &pool, const QString &text) {
        const auto value = find(pool, text);
        return value == pool.cend() || value->usable;
    };
    // What Apply and OK do in the model: all changed values saved, or none
    // and one message box.
    auto save = [&] {
        const bool bad = (model.shownHome != model.savedHome && !usable(homes, model.shownHome))
            || (model.shownDownload != model.savedDownload
                && !usable(downloads, model.shownDownload));
        if (bad) {
            ++model.boxes;
            return false;
        }
        if (model.shownHome != model.savedHome) {
            const auto value = find(homes, model.shownHome);
            if (value != homes.cend() && !value->stored.isNull())
                model.shownHome = value->stored;
        }
        model.savedHome = model.shownHome;
        model.savedDownload = model.shownDownload;
        return true;
    };

    open();
    QStringList log;
    for (quint64 step = 0; step < steps; ++step) {
        // Nine equally likely numbers; 0 and 1 both type a home page, so that happens in two of
        // nine steps on average.
        const int action = int(random.bounded(9));
        QString what;
        switch (action) {
        case 0:
        case 1: {
            const Value &value = homes.at(int(random.bounded(homes.size())));
            edit("homePage")->setText(value.text);
            model.shownHome = value.text;
            what = QStringLiteral("type home \"%1\"").arg(value.text);
            break;
        }
        case 2:
            click(dialog->findChild<QPushButton *>(QStringLiteral("useStartPage")));
            model.shownHome.clear();
            what = QStringLiteral("start page");
            break;
        case 3:
            click(dialog->findChild<QPushButton *>(QStringLiteral("chooseHomeFile")));
            model.shownHome = page;
            what = QStringLiteral("choose file");
            break;
        case 4: {
            const Value &value = downloads.at(int(random.bounded(downloads.size())));
            edit("downloadFolder")->setText(value.text);
            model.shownDownload = value.text;
            what = QStringLiteral("type folder \"%1\"").arg(value.text);
            break;
        }
        case 5:
            click(standard(QDialogButtonBox::Apply));
            // The result is not needed: Apply leaves the dialog open whether or not the values
            // were accepted.
            save();
            what = QStringLiteral("apply");
            break;
        case 6:
            click(standard(QDialogButtonBox::Ok));
            // A refused save keeps the same dialog and its texts. After an accepted one, result()
            // must be read before open() destroys the dialog that holds it.
            if (save()) {
                QCOMPARE(dialog->result(), int(QDialog::Accepted));
                open();
            }
            what = QStringLiteral("ok");
            break;
        case 7:
            click(standard(QDialogButtonBox::Cancel));
            open();
            what = QStringLiteral("cancel and reopen");
            break;
        case 8: {
            // Another program adds a key of its own, in [General] or not.
            const QString group =
                random.bounded(2) ? QStringLiteral("General") : QStringLiteral("Other");
            // The step number makes each key unique, so no later addition replaces an expected
            // value.
            const QString key = QStringLiteral("Foreign%1").arg(step);
            const QString value = QStringLiteral("v;%1").arg(step);
            QFile file(SettingsFiles::user());
            // The settings file was removed at the start and may not have been written yet, so its
            // folder may be absent too.
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            QVERIFY(file.open(QIODevice::Append));
            // The leading line break keeps the header off an unfinished last line. A header is
            // written each time, so a group can occur repeatedly. At step 7 the entry may be
            // Foreign7="v;7" under [Other]; the quotes keep the semicolon inside the value.
            file.write(QStringLiteral("\r\n[%1]\r\n%2=\"%3\"\r\n").arg(group, key, value).toUtf8());
            file.close();
            model.foreign.append({group + u'/' + key, value});
            what = QStringLiteral("another program adds %1/%2").arg(group, key);
            break;
        }
        }
        log.append(QStringLiteral("%1: %2").arg(step).arg(what));
        // Keeps the latest 20 actions for the failure message.
        if (log.size() > 20)
            log.removeFirst();

        const auto fail = [&](const QString &diff) {
            QFile settings(SettingsFiles::user());
            const QString text = settings.open(QIODevice::ReadOnly)
                ? QString::fromUtf8(settings.readAll().toPercentEncoding(" /:;=\"[]#@"))
                : QStringLiteral("(no file)");
            return QStringLiteral("seed %1, step %2: %3\nlast steps:\n%4\nfile:\n%5")
                .arg(seed)
                .arg(step)
                .arg(diff, log.join(u'\n'), text)
                .toUtf8();
        };
        // Compared after unsaved edits and refused saves as well, when the box must still hold the
        // typed text.
        QVERIFY2(edit("homePage")->text() == model.shownHome,
                 fail(QStringLiteral("home box")).constData());
        QVERIFY2(edit("downloadFolder")->text() == model.shownDownload,
                 fail(QStringLiteral("folder box")).constData());
        // Read through the browser's own classes, so an edit that was not saved must leave these
        // values unchanged.
        QVERIFY2(HomePage::fromSettings().value() == model.savedHome,
                 fail(QStringLiteral("home read")).constData());
        // A missing key counts as an empty folder, which is what the model starts with.
        QVERIFY2(BrowserSettings::value(QStringLiteral("DownloadFolder")).value_or(QString())
                     == model.savedDownload,
                 fail(QStringLiteral("folder read")).constData());
        // Both counts run over the whole walk, so an extra or missing box shows at the step that
        // caused it.
        QVERIFY2(box.calls().size() == model.boxes,
                 fail(QStringLiteral("message boxes")).constData());
        // Checked after an addition and after Apply or OK, the steps where a save may rewrite the
        // file; every key added so far must still be there.
        if (action == 8 || action == 5 || action == 6) {
            const SettingsFile file = SettingsFile::read(SettingsFiles::user());
            for (const auto &[name, value] : std::as_const(model.foreign)) {
                const QString group = name.section(u'/', 0, 0);
                const std::optional<QString> read =
                    file.groupValue(QLatin1StringView(group.toLatin1()), name.section(u'/', 1));
                // An absent key reads as an empty optional, which never equals the expected value,
                // so a lost line fails like a changed one.
                QVERIFY2(read == value,
                         fail(QStringLiteral("foreign key %1").arg(name)).constData());
            }
        }
    }
}

QUORVIL_TEST_MAIN(TestOptionsWalk)
#include "tst_optionswalk.moc"
