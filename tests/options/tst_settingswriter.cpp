#include "browser/homepage.h"
#include "browser/settings/settingsfile.h"
#include "options/settingswriter.h"

#include "browser/settings/settingsfiles.h"
#include "smalltmpfs.h"
#include "testmain.h"
#include "writefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The options program's writer: what it writes the browser's reader reads
// back, it changes only the lines of the keys it sets, and it never writes
// through what is not a plain file of its own.
namespace {

// lstat() looks at a link itself and not at its target. On failure the result is mode_t(-1), which
// no real mode can equal, because the mask keeps those within 07777.
mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777
                                                                    : mode_t(-1);
}

// The marker keeps a file that cannot be opened from passing as an empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                  | QDir::NoDotAndDotDot);
}

// The settings of an office user, with a comment and some length to lose.
const QByteArray usersSettings = "; mine\n[General]\nHomePage=https://old.example/\n"
                                 "DownloadFolder=/home/me/\xE4\xB8\x8B\xE8\xBD\xBD\n"
                                 "; "
    + QByteArray(1500, 'c') + "\n";

// Files written by this process may grow to limit bytes only while it lives:
// a write past it stops there, and the next one fails with EFBIG.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lower{limit, m_saved.rlim_max};
        m_set = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_saved{};
    void (*m_signal)(int);
    bool m_set = false;
};

} // namespace

class TestSettingsWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsBackWhatItWrites_data();
    void readsBackWhatItWrites();
    void changesOnlyTheKeysLine_data();
    void changesOnlyTheKeysLine();
    void writesPrivateFileInPrivateFolder();
    void refusesWhatIsNotAPlainFile_data();
    void refusesWhatIsNotAPlainFile();
    void replacesUnreadableFileOnlyWhenConfirmed();
    void keepsTheFileOnAFullDisk_data();
    void keepsTheFileOnAFullDisk();
    void keepsTheFileWhenAWriteStopsHalfway();

private:
    QString path() const { return SettingsFiles::user(); }
};

void TestSettingsWriter::init()
{
    QDir(QFileInfo(path()).path()).removeRecursively();
}

// The values are full of characters that mean something in an INI file: separators, comment marks,
// quotes, backslashes, line breaks and blanks at the ends. They must come back exactly, so none
// may reach the file in a form the reader takes as syntax.
void TestSettingsWriter::readsBackWhatItWrites_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("url") << QStringLiteral("https://portal.corp.example/a?b=1,2");
    QTest::newRow("empty") << QString();
    QTest::newRow("chinese path") << QStringLiteral("/home/用户/首页 主页.html");
    QTest::newRow("emoji") << QStringLiteral("https://e.example/😀");
    QTest::newRow("spaces inside") << QStringLiteral("/tmp/a b  c.html");
    QTest::newRow("spaces at both ends") << QStringLiteral("  x  ");
    QTest::newRow("only blanks") << QStringLiteral(" \t ");
    QTest::newRow("semicolon") << QStringLiteral("https://e.example/?a=1;b=2");
    QTest::newRow("hash first") << QStringLiteral("#top");
    QTest::newRow("equals") << QStringLiteral("=a=b=");
    QTest::newRow("quotes") << QStringLiteral("\"quoted\" and \"half");
    QTest::newRow("backslashes") << QStringLiteral("C:\\Users\\x\\");
    QTest::newRow("backslash before quote") << QStringLiteral("\\\"");
    // QSettings gives a leading @ a meaning of its own in INI files, as in @Rect and @Variant.
    // Here such values must come back as plain text.
    QTest::newRow("leading @") << QStringLiteral("@Rect(1 2 3 4)");
    QTest::newRow("@Variant") << QStringLiteral("@Variant(\\0)");
    // The literal is split after \x01 because a hex escape takes in all the hex digits that
    // follow, and "abc" would become part of it.
    QTest::newRow("control characters") << QStringLiteral("t\tn\nr\rz\x01"
                                                          "abc\x7f");
    QTest::newRow("comment-like") << QStringLiteral("; not a comment");
    QTest::newRow("4000 characters") << QStringLiteral("https://e.example/")
            + QStringLiteral("a;b=\"c\\中 ").repeated(400).left(4000 - 18);
    QTest::newRow("4000 chinese") << QString(4000, u'中');
}

// Each value over a file that has the key already (with other keys and a
// comment around it) and over no file at all.
void TestSettingsWriter::readsBackWhatItWrites()
{
    QFETCH(QString, value);

    for (const bool existing : {true, false}) {
        // Called by hand because Qt Test runs init() once per data row, while the second round of
        // this loop needs an empty start too.
        init();
        if (existing)
            QVERIFY(writeFile(path(), "; mine\r\n[General]\r\nHomePage=old ; was\r\nZoom=2\r\n"));
        const SettingsWriter::Result result = SettingsWriter(path()).save(
            {{QStringLiteral("HomePage"), value}, {QStringLiteral("DownloadFolder"), value}});
        QCOMPARE(int(result.outcome), int(SettingsWriter::Outcome::Saved));
        const SettingsFile file = SettingsFile::read(path());
        QCOMPARE(file.status(), SettingsFile::Status::Read);
        // The optional separates a key with an empty value from a missing key, so the "empty" row
        // proves that a line was written.
        QCOMPARE(file.generalValue(QStringLiteral("HomePage")), std::optional<QString>(value));
        QCOMPARE(file.generalValue(QStringLiteral("DownloadFolder")),
                 std::optional<QString>(value));
        QCOMPARE(HomePage::fromSettings().value(), value);
        if (existing)
            QCOMPARE(file.generalValue(QStringLiteral("Zoom")), std::optional<QString>("2"));
    }
}

void TestSettingsWriter::changesOnlyTheKeysLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");

    // clang-format off
    QTest::newRow("the key's line, CRLF kept")
        << QByteArray("; my settings\r\n[General]\r\nHomePage=https://old.example/ ; note\r\nZoom=2\r\n\r\n[Other]\r\nHomePage=o\r\n")
        << "HomePage"
        << QByteArray("; my settings\r\n[General]\r\nHomePage=new ; note\r\nZoom=2\r\n\r\n[Other]\r\nHomePage=o\r\n");
    QTest::newRow("indentation and the note around the value kept")
        << QByteArray("[General]\n  HomePage  =  http://old/  ; note\n") << "HomePage"
        << QByteArray("[General]\n  HomePage  =  new  ; note\n");
    QTest::newRow("a quoted value with a semicolon, then a note")
        << QByteArray("[General]\nHomePage = \"a ; b\"\t; note\n") << "HomePage"
        << QByteArray("[General]\nHomePage = new\t; note\n");
    QTest::newRow("an empty value before a note")
        << QByteArray("[General]\nHomePage=; note\n") << "HomePage"
        << QByteArray("[General]\nHomePage=new ; note\n");
    QTest::newRow("a continued value before a note")
        << QByteArray("[General]\n\tHomePage=a\\\n  b ; note\nZ=1\n") << "HomePage"
        << QByteArray("[General]\n\tHomePage=new ; note\nZ=1\n");
    QTest::newRow("lone CR line ends: the key's line")
        << QByteArray("[General]\rHomePage=old\rZ=1\r") << "HomePage"
        << QByteArray("[General]\rHomePage=new\rZ=1\r");
    QTest::newRow("lone CR line ends: a new key")
        << QByteArray("[General]\rA=1\r\r[Other]\rB=2\r") << "DownloadFolder"
        << QByteArray("[General]\rA=1\rDownloadFolder=new\r\r[Other]\rB=2\r");
    QTest::newRow("a new key at the end of [General]")
        << QByteArray("[General]\nA=1\n# last\n\n[Other]\nB=2\n") << "DownloadFolder"
        << QByteArray("[General]\nA=1\n# last\nDownloadFolder=new\n\n[Other]\nB=2\n");
    QTest::newRow("no [General]: one before the other groups")
        << QByteArray("[Other]\nB=2\n") << "HomePage"
        << QByteArray("[General]\nHomePage=new\n\n[Other]\nB=2\n");
    QTest::newRow("byte order mark and CRLF kept")
        << QByteArray("\xEF\xBB\xBF[Other]\r\nB=2\r\n") << "HomePage"
        << QByteArray("\xEF\xBB\xBF[General]\r\nHomePage=new\r\n\r\n[Other]\r\nB=2\r\n");
    QTest::newRow("keys before any group, no last line break")
        << QByteArray("A=1") << "HomePage" << QByteArray("A=1\nHomePage=new\n");
    QTest::newRow("a comment at the top stays on top")
        << QByteArray("# mine\n\n[Other]\nB=2\n") << "HomePage"
        << QByteArray("# mine\n\n[General]\nHomePage=new\n\n[Other]\nB=2\n");
    QTest::newRow("comments only")
        << QByteArray("# mine") << "HomePage" << QByteArray("# mine\n[General]\nHomePage=new\n");
    QTest::newRow("empty file") << QByteArray("") << "HomePage" << QByteArray("[General]\nHomePage=new\n");
    QTest::newRow("the last of two lines, the one read")
        << QByteArray("HomePage=a\n[General]\nHomePage=b\nC=3\n") << "HomePage"
        << QByteArray("HomePage=a\n[General]\nHomePage=new\nC=3\n");
    QTest::newRow("a quoted value over two lines")
        << QByteArray("[General]\nHomePage=\"a\nb\"\nZ=1\n") << "HomePage"
        << QByteArray("[General]\nHomePage=new\nZ=1\n");
    QTest::newRow("a continued value")
        << QByteArray("[General]\r\nHomePage=a\\\r\nb\r\nZ=1\r\n") << "HomePage"
        << QByteArray("[General]\r\nHomePage=new\r\nZ=1\r\n");
    QTest::newRow("same key in another group left alone")
        << QByteArray("[Other]\nHomePage=o\n[general]\nA=1\n") << "HomePage"
        << QByteArray("[Other]\nHomePage=o\n[general]\nA=1\nHomePage=new\n");
    QTest::newRow("a key that only starts alike")
        << QByteArray("[General]\nHomePageX=1\n  HomePage  =  old\n") << "HomePage"
        << QByteArray("[General]\nHomePageX=1\n  HomePage  =  new\n");
    // clang-format on
}

void TestSettingsWriter::changesOnlyTheKeysLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);

    QCOMPARE(SettingsWriter::edited(before, key, QStringLiteral("new")), after);
    QVERIFY(writeFile(path(), before));
    QCOMPARE(int(SettingsWriter(path()).save({{key, QStringLiteral("new")}}).outcome),
             int(SettingsWriter::Outcome::Saved));
    QCOMPARE(contents(path()), after);
}

void TestSettingsWriter::writesPrivateFileInPrivateFolder()
{
    const QString folder = QFileInfo(path()).path();
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(int(SettingsWriter(path()).save({{QStringLiteral("HomePage"), QString()}}).outcome),
             int(SettingsWriter::Outcome::Saved));
    QCOMPARE(modeOf(folder), mode_t(0700));
    QCOMPARE(modeOf(path()), mode_t(0600));

    // A file another program made readable by all is private once saved.
    QVERIFY(QFile::setPermissions(path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ReadOther | QFileDevice::ReadGroup));
    QCOMPARE(int(SettingsWriter(path())
                     .save({{QStringLiteral("HomePage"), QStringLiteral("x")}})
                     .outcome),
             int(SettingsWriter::Outcome::Saved));
    QCOMPARE(modeOf(path()), mode_t(0600));
    // The settings file must be alone in its folder; a temporary file left over from saving would
    // show up here.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("browser.ini")});
}

void TestSettingsWriter::refusesWhatIsNotAPlainFile_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");

    const QString start = QStringLiteral("无法保存设置到 %1：");
    QTest::newRow("symlink") << "symlink" << start + QStringLiteral("它是一个符号链接。");
    QTest::newRow("dangling symlink") << "dangling" << start + QStringLiteral("它是一个符号链接。");
    QTest::newRow("fifo") << "fifo" << start + QStringLiteral("它不是普通文件，而是命名管道。");
    QTest::newRow("folder") << "dir" << start + QStringLiteral("它不是普通文件，而是一个文件夹。");
    QTest::newRow("over the size limit")
        << "large" << start + QStringLiteral("文件过大：65537 字节，最多允许 65536 字节。");
    QTest::newRow("result over the size limit")
        << "nearlimit"
        << start + QStringLiteral("保存后的文件将有 %2 字节，超过了最多允许的 65536 字节。");
}

void TestSettingsWriter::refusesWhatIsNotAPlainFile()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);

    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target.ini"));
    const QByteArray original = "[General]\nHomePage=https://kept.example/\n";
    QVERIFY(QDir().mkpath(QFileInfo(path()).path()));
    const QByteArray name = QFile::encodeName(path());
    QString value = QStringLiteral("https://new.example/");
    if (setup == QLatin1String("symlink")) {
        QVERIFY(writeFile(target, original));
        QVERIFY(QFile::link(target, path()));
    } else if (setup == QLatin1String("dangling")) {
        QVERIFY(QFile::link(target, path()));
    } else if (setup == QLatin1String("fifo")) {
        // Opening a FIFO for reading normally blocks until something opens it for writing, so a
        // writer that simply opened the path would hang here.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (setup == QLatin1String("dir")) {
        QVERIFY(QDir().mkdir(path()));
    } else if (setup == QLatin1String("large")) {
        // Filled up to maxSize + 1, which is 65537 bytes, the smallest size that must be refused.
        QVERIFY(writeFile(path(),
                          original + QByteArray(SettingsFile::maxSize + 1 - original.size(), ';')));
    } else if (setup == QLatin1String("nearlimit")) {
        // This file is itself within the limit: its parts add up to maxSize - 1998, or 63538
        // bytes. Only the long value set below takes the saved result past 65536.
        QVERIFY(writeFile(path(),
                          original + ';'
                              + QByteArray(SettingsFile::maxSize - 2000 - original.size(), 'x')
                              + '\n'));
        value = QString(4000, u'中');
        const qsizetype size =
            SettingsWriter::edited(contents(path()), QStringLiteral("HomePage"), value).size();
        // The two-argument arg() fills both places in one pass, so the "%1" it puts back is left
        // for the path. In two chained calls the second would replace it with the size.
        message = message.arg(QStringLiteral("%1"), QString::number(size));
    }
    const QByteArray before = setup == QLatin1String("symlink") ? contents(target) : QByteArray();
    const QByteArray sizeBefore = QByteArray::number(QFileInfo(path()).size());

    const SettingsWriter writer(path());
    const SettingsWriter::Result check = writer.check();
    const SettingsWriter::Result result = writer.save({{QStringLiteral("HomePage"), value}});
    QCOMPARE(int(result.outcome), int(SettingsWriter::Outcome::Refused));
    QCOMPARE(result.message.left(message.arg(path()).size()), message.arg(path()));
    // check() judges the file as it is, and at nearlimit that is still allowed; only save() knows
    // the size of the result.
    if (setup != QLatin1String("nearlimit"))
        QCOMPARE(check.message, result.message);

    // Nothing was written, through the link or beside the file.
    if (setup == QLatin1String("symlink"))
        QCOMPARE(contents(target), before);
    if (setup == QLatin1String("dangling"))
        QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(QByteArray::number(QFileInfo(path()).size()), sizeBefore);
    // QDir::System is needed to list the FIFO and the dangling link; without it their own entry
    // would be missing here.
    QCOMPARE(QDir(QFileInfo(path()).path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("browser.ini")});
}

void TestSettingsWriter::replacesUnreadableFileOnlyWhenConfirmed()
{
    // Root reads every file, so for root a file of the kernel's stands in
    // for one that cannot be read; it can be asked, not replaced.
    const QString kernelFile = QStringLiteral("/proc/%1/mem").arg(::getpid());
    // Opening the process's own memory file succeeds, but a read at offset 0, an address that is
    // not mapped, fails with an input/output error. The skip comes after this part, so root runs
    // it too.
    const SettingsWriter kernel(kernelFile);
    SettingsWriter::Result result =
        kernel.save({{QStringLiteral("HomePage"), QStringLiteral("x")}});
    QCOMPARE(int(result.outcome), int(SettingsWriter::Outcome::NeedsConfirmation));
    QVERIFY2(result.message.startsWith(
                 QStringLiteral("设置文件 %1 无法读取：无法读取这个文件：输入/输出错误。")
                     .arg(kernelFile)),
             qPrintable(result.message));
    QVERIFY(result.message.contains(QStringLiteral("原有的内容都将丢失")));

    if (::geteuid() == 0)
        QSKIP("root reads a file of mode 000; CTest runs this as another user too");
    QVERIFY(writeFile(path(), "[General]\nHomePage=a\n"));
    QVERIFY(QFile::setPermissions(path(), {}));
    const SettingsWriter writer(path());
    result = writer.save({{QStringLiteral("HomePage"), QStringLiteral("b")}});
    QCOMPARE(int(result.outcome), int(SettingsWriter::Outcome::NeedsConfirmation));
    // Still mode 000, so the unconfirmed save has not replaced the file.
    QCOMPARE(modeOf(path()), mode_t(0));
    result = writer.save({{QStringLiteral("HomePage"), QStringLiteral("b")}}, true);
    QCOMPARE(int(result.outcome), int(SettingsWriter::Outcome::Saved));
    QCOMPARE(contents(path()), QByteArray("[General]\nHomePage=b\n"));
    QCOMPARE(modeOf(path()), mode_t(0600));
}

void TestSettingsWriter::keepsTheFileOnAFullDisk_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<int>("valueLength");

    QTest::newRow("no room at all") << qint64(0) << 20;
    // The first page of the new file is written, the rest is not.
    QTest::newRow("room for a part of it") << qint64(4096) << 6000;
}

void TestSettingsWriter::keepsTheFileOnAFullDisk()
{
    QFETCH(qint64, room);
    QFETCH(int, valueLength);

    const QString folder = QFileInfo(path()).path();
    const SmallTmpfs disk(folder);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.problem()));
    QVERIFY(writeFile(path(), usersSettings));
    QVERIFY(disk.fill(room));

    const QString value = QStringLiteral("https://new.example/") + QString(valueLength - 20, u'a');
    const SettingsWriter::Result result =
        SettingsWriter(path()).save({{QStringLiteral("HomePage"), value}});
    QCOMPARE(int(result.outcome), int(SettingsWriter::Outcome::Failed));
    QCOMPARE(result.message,
             QStringLiteral("无法保存设置到 %1：写入时出错：磁盘空间不足。原有的设置文件没有改动。")
                 .arg(path()));
    QCOMPARE(contents(path()), usersSettings);
    QCOMPARE(entriesOf(folder),
             (QStringList{QStringLiteral("browser.ini"), QStringLiteral("filler")}));
}

void TestSettingsWriter::keepsTheFileWhenAWriteStopsHalfway()
{
    QVERIFY(writeFile(path(), usersSettings));
    const QString value = QStringLiteral("https://new.example/") + QString(3000, u'a');
    SettingsWriter::Result result{SettingsWriter::Outcome::Saved, QString()};
    {
        const FileSizeLimit limit(1000);
        QVERIFY(limit.isSet());
        result = SettingsWriter(path()).save({{QStringLiteral("HomePage"), value}});
    }
    QCOMPARE(int(result.outcome), int(SettingsWriter::Outcome::Failed));
    QCOMPARE(result.message,
             QStringLiteral("无法保存设置到 %1：写入时出错：文件超出了系统允许的大小。"
                            "原有的设置文件没有改动。")
                 .arg(path()));
    QCOMPARE(contents(path()), usersSettings);
    QCOMPARE(entriesOf(QFileInfo(path()).path()), QStringList{QStringLiteral("browser.ini")});

    // Once the limit is gone the same save goes through.
    QCOMPARE(int(SettingsWriter(path()).save({{QStringLiteral("HomePage"), value}}).outcome),
             int(SettingsWriter::Outcome::Saved));
    QCOMPARE(SettingsFile::read(path()).generalValue(QStringLiteral("HomePage")),
             std::optional<QString>(value));
}

QUORVIL_TEST_MAIN(TestSettingsWriter)
#include "tst_settingswriter.moc"
