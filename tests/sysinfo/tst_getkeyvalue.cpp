/*
 * Runs GetKeyValue over the shared case table twice: directly on a RegFileStore wrapped in a
 * RecordingRegistry, and through SysInfoLauncher. Both depend on initTestCase, which writes the
 * fixtures to the system registry file before the other slots run. The remaining tests look at the
 * access mask asked for and at a store that has no file to read.
 */
#include "getkeyvaluecases.h"
#include "recordingregistry.h"
#include "regexport.h"
#include "sysinfo/getkeyvalue.h"
#include "sysinfo/registry/regfilestore.h"
#include "sysinfo/sysinfolauncher.h"
#include "testmain.h"

#include <QTest>

namespace {

QByteArray bytes(const std::string &text)
{
    // The explicit size keeps embedded zeros: "ab" followed by a zero stays three bytes.
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

// The shared table of readings on the store of registry files; the Windows
// registry answers the same table in the Wine test.
class TestGetKeyValue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void reader_data();
    void reader();
    void launcherReader_data();
    void launcherReader();

    void asksForReadAccessOnly();
    void failsWithoutRegistryFile();

private:
    void caseTable();
};

void TestGetKeyValue::initTestCase()
{
    const QString text = RegExport::fromFixtures(GetKeyValueCases::fixtures());
    QVERIFY(RegExport::write(RegExport::systemFilePath(), RegExport::utf16File(text)));
    // The store has to find the very path just written, or the readings would come from some other
    // file.
    QCOMPARE(QString::fromStdString(RegFileStore::systemFile()), RegExport::systemFilePath());
}

void TestGetKeyValue::caseTable()
{
    // Each row carries just an index into cases(), and the test slots fetch the case again by it;
    // the tag names the row in the output.
    QTest::addColumn<int>("index");
    const std::vector<GetKeyValueCases::Case> cases = GetKeyValueCases::cases();
    for (size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].tag.c_str()) << int(i);
}

void TestGetKeyValue::reader_data()
{
    caseTable();
}

void TestGetKeyValue::reader()
{
    QFETCH(int, index);
    const GetKeyValueCases::Case c = GetKeyValueCases::cases()[size_t(index)];
    RecordingRegistry registry(std::make_unique<RegFileStore>(RegFileStore::systemFile()));

    std::string keyVal = c.keyValBefore;
    const bool result =
        GetKeyValue(registry, GetKeyValueCases::root, c.keyName, c.subKeyRef, keyVal);

    QCOMPARE(result, c.result);
    QCOMPARE(bytes(keyVal), bytes(c.keyValAfter));
    // Holds for failed readings as well: a key that was opened must be closed whatever the result,
    // and unknownCloses catches a key closed twice or never opened.
    QVERIFY(registry.openKeys.empty());
    QCOMPARE(registry.unknownCloses, 0);
}

void TestGetKeyValue::launcherReader_data()
{
    caseTable();
}

// The same readings through the About window's operation, on the default
// backends: the registry file in the system configuration directory.
void TestGetKeyValue::launcherReader()
{
    QFETCH(int, index);
    const GetKeyValueCases::Case c = GetKeyValueCases::cases()[size_t(index)];
    SysInfoLauncher launcher;

    QString keyVal = QString::fromStdString(c.keyValBefore);
    const bool result =
        launcher.GetKeyValue(GetKeyValueCases::root, QString::fromStdString(c.keyName),
                             QString::fromStdString(c.subKeyRef), keyVal);

    QCOMPARE(result, c.result);
    QCOMPARE(keyVal, QString::fromUtf8(bytes(c.keyValAfter)));
}

void TestGetKeyValue::asksForReadAccessOnly()
{
    RecordingRegistry registry(std::make_unique<RegFileStore>(RegFileStore::systemFile()));
    std::string keyVal;
    QVERIFY(
        GetKeyValue(registry, GetKeyValueCases::root, GetKeyValueCases::valuesKey, "Path", keyVal));
    // The list must match as a whole, so a second open or a wider mask fails here.
    QCOMPARE(registry.accessAsked, std::vector<std::uint32_t>{0x20019});

    // Read, write and create-link rights together are refused by the
    // read-only store, as Windows refuses them to an ordinary user.
    RegFileStore store(RegFileStore::systemFile());
    Registry::Handle key = 0;
    QCOMPARE(store.openKey(GetKeyValueCases::root, GetKeyValueCases::valuesKey, 0, 0x2003F, key),
             Registry::AccessDenied);
    // A refused open must not leave a handle behind.
    QCOMPARE(store.openKeyCount(), size_t(0));
}

void TestGetKeyValue::failsWithoutRegistryFile()
{
    RecordingRegistry registry(std::make_unique<RegFileStore>(std::string()));
    std::string keyVal = "old";
    QVERIFY(!GetKeyValue(registry, GetKeyValueCases::root, GetKeyValueCases::valuesKey, "Path",
                         keyVal));
    // Failure clears the caller's text instead of leaving "old" in it.
    QCOMPARE(keyVal, std::string());
    QVERIFY(registry.openKeys.empty());
}

QUORVIL_TEST_MAIN(TestGetKeyValue)
#include "tst_getkeyvalue.moc"
