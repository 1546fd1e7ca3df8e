/*
 * Tests the parser of registry export files and the store that answers registry calls from such a
 * file. Parser tests hand bytes to RegFile::parse through parsed(); store tests write them to
 * m_file and then go through openKey, queryValue and closeKey, or through GetKeyValue, which does
 * all of that. QtTest calls init before every test function and every data row, so each starts
 * with no file at m_file. Text values are expected as UTF-8 with a terminating zero, whatever
 * encoding the file used.
 */
#include "regexport.h"
#include "sysinfo/getkeyvalue.h"
#include "sysinfo/registry/regfile.h"
#include "sysinfo/registry/regfilestore.h"
#include "testmain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr std::uint32_t hklm = Registry::LocalMachine;

QByteArray utf8File(const QString &body)
{
    return (RegExport::header + body).toUtf8();
}

std::optional<RegFile> parsed(const QByteArray &bytes, std::string *reason = nullptr)
{
    std::string error;
    // The view is built with an explicit size, so zero bytes and half characters reach the parser
    // instead of ending the input early.
    std::optional<RegFile> file =
        RegFile::parse(std::string_view(bytes.data(), size_t(bytes.size())), error);
    if (reason)
        *reason = error;
    return file;
}

QByteArray data(const RegFile::Value *value)
{
    // A missing value and an empty one both give an empty array, so a test for absence has to look
    // at the pointer itself.
    return value ? QByteArray(value->data.data(), qsizetype(value->data.size())) : QByteArray();
}

} // namespace

class TestRegFileStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readsValue_data();
    void readsValue();
    void deletesKeysAndValues();
    void keyParentsExist();

    void refusesMalformedFile_data();
    void refusesMalformedFile();
    void survivesEveryTruncation_data();
    void survivesEveryTruncation();
    void refusesAVeryLargeFile();

    void queryAnswersAsWindows();
    void readsFileAtEveryOpen();
    void opensOnlyPredefinedRoots();

    void systemFileFromConfigDirs();

private:
    // One directory serves the whole test object and goes away with it; init removes only m_file,
    // so other files made here stay for later tests.
    QTemporaryDir m_dir;
    QString m_file;
};

void TestRegFileStore::init()
{
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("registry.reg"));
    // The result is not checked because there is often nothing to remove. readsFileAtEveryOpen
    // needs the file to be absent at its start.
    QFile::remove(m_file);
}

void TestRegFileStore::readsValue_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QByteArray>("data");

    const QString key = QStringLiteral("SOFTWARE\\Q");
    const QString section = QStringLiteral("\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n");
    // Seven bytes: three for each character in UTF-8, then the terminating zero.
    const QByteArray chinese = QByteArray("中文") + '\0';

    QTest::newRow("UTF-16LE with byte order mark")
        << RegExport::utf16File(RegExport::header + section + QStringLiteral("\"A\"=\"中文\"\r\n"))
        << key << "A" << 1u << chinese;
    QTest::newRow("UTF-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBF") + utf8File(section + QStringLiteral("\"A\"=\"中文\"\r\n"))
        << key << "A" << 1u << chinese;
    // The size 2 takes in the literal's own terminator, giving 'x' and a zero; the other expected
    // texts below count theirs the same way.
    QTest::newRow("UTF-8, LF line ends") << QByteArray(
        "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\n\"A\"=\"x\"\n")
                                         << key << "A" << 1u << QByteArray("x", 2);
    // Under the REGEDIT4 header the bytes of hex(1) are single-byte text, so 41,42,00 is kept as
    // the three bytes of "AB" and its zero.
    QTest::newRow("REGEDIT4 hex(1) is ANSI") << QByteArray(
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n\"A\"=hex(1):41,42,00\r\n")
                                             << key << "A" << 1u << QByteArray("AB", 3);
    QTest::newRow("REGEDIT4 text")
        << QByteArray("REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n\"A\"=\"中\"\r\n") << key
        << "A" << 1u << QByteArray("中", 4);
    // Under the version 5 header the same type holds UTF-16, so six bytes become three: 41,00 is
    // A, 42,00 is B and 00,00 is the terminator.
    QTest::newRow("version 5 hex(1) is UTF-16")
        << utf8File(section + QStringLiteral("\"A\"=hex(1):41,00,42,00,00,00\r\n")) << key << "A"
        << 1u << QByteArray("AB", 3);
    // Low byte first, 2d,4e is U+4E2D and 87,65 is U+6587, the two characters of the expected
    // text. Type 2 is converted to UTF-8 just as type 1 is.
    QTest::newRow("hex(2) with Chinese")
        << utf8File(section + QStringLiteral("\"A\"=hex(2):2d,4e,87,65,00,00\r\n")) << key << "A"
        << 2u << chinese;
    // Five UTF-16 units become five bytes: a, zero, b, zero, and the final zero that ends the
    // list.
    QTest::newRow("hex(7) list of texts")
        << utf8File(section + QStringLiteral("\"A\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"))
        << key << "A" << 7u << QByteArray("a\0b\0", 5);
    // Digits are accepted in either case, and the number is stored low byte first: 0000abCD gives
    // CD AB 00 00.
    QTest::newRow("dword") << utf8File(section + QStringLiteral("\"A\"=dword:0000abCD\r\n")) << key
                           << "A" << 4u << QByteArray("\xCD\xAB\0\0", 4);
    // Fewer than eight digits are read as a number, not as leading bytes, so 1 gives 01 00 00 00.
    QTest::newRow("dword of one digit") << utf8File(section + QStringLiteral("\"A\"=dword:1\r\n"))
                                        << key << "A" << 4u << QByteArray("\x01\0\0\0", 4);
    // One value spread over three lines: blanks may surround a comma, and a comment may follow
    // both the continuing backslash and the last byte.
    QTest::newRow("hex over continued lines with comments") << utf8File(
        section + QStringLiteral("\"A\"=hex:01,02,\\\r\n  03 , 04,\\ ; more\r\n\t05 ; last\r\n"))
                                                            << key << "A" << 3u
                                                            << QByteArray("\x01\x02\x03\x04\x05");
    // The type in brackets is hexadecimal, so b is 11. Its eight bytes are not text and come back
    // unchanged.
    QTest::newRow("hex(b)") << utf8File(
        section + QStringLiteral("\"A\"=hex(b):01,00,00,00,00,00,00,00\r\n"))
                            << key << "A" << 0xbu << QByteArray("\x01\0\0\0\0\0\0\0", 8);
    // No bytes after the colon is valid and gives a value of size 0, unlike an empty dword, which
    // is refused.
    QTest::newRow("empty hex") << utf8File(section + QStringLiteral("\"A\"=hex:\r\n")) << key << "A"
                               << 3u << QByteArray();
    QTest::newRow("hex(0)") << utf8File(section + QStringLiteral("\"A\"=hex(0):\r\n")) << key << "A"
                            << 0u << QByteArray();
    QTest::newRow("escapes in text")
        << utf8File(section + QStringLiteral("\"A\"=\"\\\"q\\\" C:\\\\x\\n\"\r\n")) << key << "A"
        << 1u << QByteArray("\"q\" C:\\x\n", 10);
    QTest::newRow("escapes in the name")
        << utf8File(section + QStringLiteral("\"a\\\"b\\\\c\"=\"v\"\r\n")) << key << "a\"b\\c" << 1u
        << QByteArray("v", 2);
    QTest::newRow("default value") << utf8File(section + QStringLiteral("@=\"d\"\r\n")) << key << ""
                                   << 1u << QByteArray("d", 2);
    QTest::newRow("abbreviated root")
        << utf8File(QStringLiteral("[HKLM\\SOFTWARE\\Q]\r\n\"A\"=\"v\"\r\n")) << key << "A" << 1u
        << QByteArray("v", 2);
    QTest::newRow("key and name in other case")
        << utf8File(QStringLiteral("[hkey_local_machine\\software\\q]\r\n\"MixedCase\"=\"v\"\r\n"))
        << "SoftWare\\q"
        << "mixedCASE" << 1u << QByteArray("v", 2);
    // The second heading reopens the same key instead of starting afresh, and "a" replaces "A"
    // because names ignore case.
    QTest::newRow("later value wins, key given twice") << utf8File(
        section + QStringLiteral("\"A\"=\"1\"\r\n") + section + QStringLiteral("\"a\"=\"2\"\r\n"))
                                                       << key << "A" << 1u << QByteArray("2", 2);
    QTest::newRow("comments, blanks and indents") << utf8File(
        QStringLiteral("; exported\r\n\r\n  [HKEY_LOCAL_MACHINE\\SOFTWARE\\Q] ; the key\r\n"
                       "\t; inside\r\n  \"A\" = \"v\" ; why\r\n\r\n"))
                                                  << key << "A" << 1u << QByteArray("v", 2);
    // The first closing bracket belongs to the name, since another one ends the line; the key is
    // therefore Q]x.
    QTest::newRow("key name holding a bracket")
        << utf8File(QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]x]\r\n\"A\"=\"v\"\r\n"))
        << "SOFTWARE\\Q]x"
        << "A" << 1u << QByteArray("v", 2);
}

void TestRegFileStore::readsValue()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(quint32, type);
    QFETCH(QByteArray, data);
    QVERIFY(RegExport::write(m_file, file));
    RegFileStore store(m_file.toStdString());

    Registry::Handle handle = 0;
    QCOMPARE(store.openKey(hklm, key.toStdString(), 0, Registry::KeyRead, handle),
             Registry::Success);
    // The longest expected value is ten bytes, so 64 leaves room for each row and MoreData cannot
    // occur here.
    std::vector<unsigned char> buffer(64);
    std::uint32_t size = std::uint32_t(buffer.size());
    // No row expects type 99, so a query that leaves the type unset fails the comparison below.
    std::uint32_t readType = 99;
    QCOMPARE(store.queryValue(handle, name.toStdString(), readType, buffer.data(), size),
             Registry::Success);
    QCOMPARE(readType, type);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer.data()), qsizetype(size)), data);
    QCOMPARE(store.closeKey(handle), Registry::Success);
    QCOMPARE(store.openKeyCount(), size_t(0));
}

void TestRegFileStore::deletesKeysAndValues()
{
    // The last heading deletes Sub and, with it, Sub\Deep, although its case differs. Sub-Sibling
    // shares the leading letters but is a different path part and must stay. "b"=- removes the
    // value B, and the value given below the deleting heading must not bring Sub back.
    const std::optional<RegFile> file = parsed(utf8File(
        QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Sub]\r\n\"A\"=\"1\"\r\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Sub\\Deep]\r\n\"A\"=\"2\"\r\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Sub-Sibling]\r\n\"A\"=\"3\"\r\n\"B\"="
                       "\"4\"\r\n\"b\"=-\r\n"
                       "[-HKEY_LOCAL_MACHINE\\software\\q\\SUB]\r\n\"Ignored\"=\"5\"\r\n")));
    QVERIFY(file);
    QVERIFY(!file->hasKey(hklm, "software\\q\\sub"));
    QVERIFY(!file->hasKey(hklm, "software\\q\\sub\\deep"));
    QVERIFY(file->hasKey(hklm, "software\\q"));
    QCOMPARE(data(file->value(hklm, "software\\q\\sub-sibling", "A")), QByteArray("3", 2));
    // Checked on the pointer, because data() could not tell a removed value from an empty one.
    QVERIFY(!file->value(hklm, "software\\q\\sub-sibling", "B"));
}

void TestRegFileStore::keyParentsExist()
{
    QVERIFY(RegExport::write(
        m_file, utf8File(QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\B\\C]\r\n"))));
    RegFileStore store(m_file.toStdString());
    // The file names only the deepest key, yet each key above it must open too, up to the root
    // itself, which is the empty path.
    for (const char *path :
         {"", "SOFTWARE", "SOFTWARE\\A", "SOFTWARE\\A\\B", "SOFTWARE\\A\\B\\C"}) {
        Registry::Handle handle = 0;
        QCOMPARE(store.openKey(hklm, path, 0, Registry::KeyRead, handle), Registry::Success);
        store.closeKey(handle);
    }
    // Only ancestors are implied: a sibling that was not listed is not found, and neither is the
    // same path below another root.
    Registry::Handle handle = 0;
    QCOMPARE(store.openKey(hklm, "SOFTWARE\\A\\C", 0, Registry::KeyRead, handle),
             Registry::FileNotFound);
    QCOMPARE(store.openKey(Registry::CurrentUser, "SOFTWARE", 0, Registry::KeyRead, handle),
             Registry::FileNotFound);
}

void TestRegFileStore::refusesMalformedFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");

    const QString section = QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n");
    QTest::newRow("empty file") << QByteArray() << 1;
    QTest::newRow("only a byte order mark") << QByteArray("\xFF\xFE") << 1;
    QTest::newRow("no header") << section.toUtf8() + "\"A\"=\"v\"\r\n" << 1;
    QTest::newRow("other header") << QByteArray("Windows Registry Editor Version 4.00\r\n") << 1;
    QTest::newRow("UTF-16 cut in half a character")
        << RegExport::utf16File(RegExport::header + section).chopped(1) << 1;
    // The character needs two UTF-16 units; dropping the last two bytes leaves the first unit
    // without its partner. The length is still even, so this is a different check from the row
    // above.
    QTest::newRow("UTF-16 cut in a surrogate pair")
        << RegExport::utf16File(RegExport::header + section + QStringLiteral("\"A\"=\"\U0001F600"))
               .chopped(2)
        << 1;
    // The explicit size keeps the zero byte, the high half of W in big-endian order.
    QTest::newRow("UTF-16 big-endian") << QByteArray("\xFE\xFF\0W", 4) << 1;
    // Skipping two bytes removes the mark, so the text is not taken for UTF-16 and its first line
    // does not match a header.
    QTest::newRow("UTF-16 without byte order mark")
        << RegExport::utf16File(RegExport::header).mid(2) << 1;
    QTest::newRow("key name cut short")
        << utf8File(QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFT")) << 2;
    QTest::newRow("unknown root") << utf8File(QStringLiteral("[HKEY_NOWHERE\\SOFTWARE]\r\n")) << 2;
    // Two backslashes in a row in the file leave an empty part between SOFTWARE and Q.
    QTest::newRow("empty key part") << utf8File(QStringLiteral("[HKLM\\SOFTWARE\\\\Q]\r\n")) << 2;
    QTest::newRow("trailing separator") << utf8File(QStringLiteral("[HKLM\\SOFTWARE\\]\r\n")) << 2;
    QTest::newRow("value before any key") << utf8File(QStringLiteral("\"A\"=\"v\"\r\n")) << 2;
    QTest::newRow("text cut short") << utf8File(section + QStringLiteral("\"A\"=\"abc")) << 3;
    QTest::newRow("name cut short") << utf8File(section + QStringLiteral("\"A")) << 3;
    QTest::newRow("text after the quote")
        << utf8File(section + QStringLiteral("\"A\"=\"v\" x\r\n")) << 3;
    QTest::newRow("no equals sign") << utf8File(section + QStringLiteral("\"A\" \"v\"\r\n")) << 3;
    // Eight digits fill the 32 bits of a dword, so a ninth is refused rather than cut off.
    QTest::newRow("dword of nine digits")
        << utf8File(section + QStringLiteral("\"A\"=dword:123456789\r\n")) << 3;
    QTest::newRow("dword not hexadecimal")
        << utf8File(section + QStringLiteral("\"A\"=dword:12g4\r\n")) << 3;
    QTest::newRow("empty dword") << utf8File(section + QStringLiteral("\"A\"=dword:\r\n")) << 3;
    QTest::newRow("byte of three digits")
        << utf8File(section + QStringLiteral("\"A\"=hex:01,123\r\n")) << 3;
    QTest::newRow("byte not hexadecimal")
        << utf8File(section + QStringLiteral("\"A\"=hex:0g\r\n")) << 3;
    QTest::newRow("missing byte") << utf8File(section + QStringLiteral("\"A\"=hex:01,,02\r\n"))
                                  << 3;
    QTest::newRow("bad hex type") << utf8File(section + QStringLiteral("\"A\"=hex(zz):01\r\n"))
                                  << 3;
    QTest::newRow("hex type cut short") << utf8File(section + QStringLiteral("\"A\"=hex(2")) << 3;
    QTest::newRow("hex without colon")
        << utf8File(section + QStringLiteral("\"A\"=hex 01\r\n")) << 3;
    QTest::newRow("unknown data") << utf8File(section + QStringLiteral("\"A\"=qword:1\r\n")) << 3;
    QTest::newRow("continuation at the end")
        << utf8File(section + QStringLiteral("\"A\"=hex:01,02,\\\r\n  03,\\\r\n")) << 4;
    QTest::newRow("stray line") << utf8File(section + QStringLiteral("hello\r\n")) << 3;
    // Nine bytes counted by hand; without the size the literal would end at the zero and the row
    // would test a text cut short instead.
    QTest::newRow("NUL byte") << utf8File(section) + QByteArray("\"A\"=\"\0\"\r\n", 9) << 3;
}

void TestRegFileStore::refusesMalformedFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);

    std::string reason;
    QVERIFY(!parsed(file, &reason));
    // Only the prefix with the line number is fixed; the wording after it is free to change.
    QVERIFY2(QString::fromStdString(reason).startsWith(QStringLiteral("line %1: ").arg(line)),
             reason.c_str());

    // The same bytes now go through the store. One fault spoils the whole file: even where the
    // heading for Q was read before the bad line, the key must not open, and the answer is
    // BadDatabase rather than FileNotFound.
    QVERIFY(RegExport::write(m_file, file));
    RegFileStore store(m_file.toStdString());
    Registry::Handle handle = 0;
    QCOMPARE(store.openKey(hklm, "SOFTWARE\\Q", 0, Registry::KeyRead, handle),
             Registry::BadDatabase);
    QCOMPARE(store.openKeyCount(), size_t(0));
    // The store passes the parser's reason on inside its own message, so the line number is not
    // lost.
    QVERIFY(store.fileError().find(reason) != std::string::npos);

    std::string keyVal = "old";
    QVERIFY(!GetKeyValue(store, hklm, "SOFTWARE\\Q", "A", keyVal));
    QCOMPARE(keyVal, std::string());
}

// A store far larger than any export of these few values is refused whole
// rather than read into memory; one of a reasonable size still answers.
void TestRegFileStore::refusesAVeryLargeFile()
{
    // The value comes first and the filler is made of comment lines, so the file is well formed
    // and its size is the only ground for refusing it.
    const QByteArray head =
        utf8File(QStringLiteral("\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n\"A\"=\"v\"\r\n"));
    // A line of 81 bytes: the semicolon, 78 letters and the line end.
    const QByteArray filler = QByteArray(";", 1) + QByteArray(78, 'x') + "\r\n";
    QByteArray large = head;
    // Stops at the first size above 16 MiB, so the file is at most 81 bytes over.
    while (large.size() <= 16 * 1024 * 1024)
        large += filler;
    QVERIFY(RegExport::write(m_file, large));
    RegFileStore store(m_file.toStdString());
    Registry::Handle handle = 0;
    QCOMPARE(store.openKey(hklm, "SOFTWARE\\Q", 0, Registry::KeyRead, handle),
             Registry::BadDatabase);
    QVERIFY(store.fileError().find("too large") != std::string::npos);
    std::string keyVal = "old";
    QVERIFY(!GetKeyValue(store, hklm, "SOFTWARE\\Q", "A", keyVal));
    QCOMPARE(keyVal, std::string());

    // About 81 KB of the same filler must still be read, which shows that the comments themselves
    // are not the cause of the refusal.
    QVERIFY(RegExport::write(m_file, head + filler.repeated(1000)));
    RegFileStore smaller(m_file.toStdString());
    QVERIFY(GetKeyValue(smaller, hklm, "SOFTWARE\\Q", "A", keyVal));
    QCOMPARE(keyVal, std::string("v"));
}

void TestRegFileStore::survivesEveryTruncation_data()
{
    QTest::addColumn<QByteArray>("file");
    // Holds a default value, text with wide characters and escapes, a dword, hex data over two
    // lines and a deleted key, so that the cuts fall inside each of these forms.
    const QString body = QStringLiteral(
        "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n@=\"d\"\r\n\"A\"=\"中文 \\\"x\\\"\"\r\n"
        "\"B\"=dword:00000102\r\n\"C\"=hex(2):41,00,\\\r\n  "
        "42,00,00,00\r\n[-HKLM\\SOFTWARE\\Q\\R]\r\n");
    QTest::newRow("UTF-16") << RegExport::utf16File(RegExport::header + body);
    QTest::newRow("UTF-8") << utf8File(body);
}

// However a file is cut off, parsing ends with a file or a reason, and a cut
// inside a character of UTF-16 always fails.
void TestRegFileStore::survivesEveryTruncation()
{
    QFETCH(QByteArray, file);
    // The uncut file has to parse first; otherwise a failure at every length would prove nothing.
    QVERIFY(parsed(file));
    const bool utf16 = file.startsWith("\xFF\xFE");
    for (qsizetype length = 0; length < file.size(); ++length) {
        std::string reason;
        const std::optional<RegFile> cut = parsed(file.left(length), &reason);
        if (cut) {
            // A cut can still leave a valid file, for example at the end of a line. A is then
            // either not there yet or has its proper type.
            const RegFile::Value *value = cut->value(hklm, "software\\q", "A");
            QVERIFY(!value || value->type == Registry::TypeSz);
        } else {
            // A failure without a reason would leave the store with nothing to report.
            QVERIFY2(!reason.empty(), qPrintable(QString::number(length)));
        }
        // The mark and each unit take two bytes, so an odd length always splits one.
        if (utf16 && length % 2)
            QVERIFY2(!cut, qPrintable(QString::number(length)));
    }
}

void TestRegFileStore::queryAnswersAsWindows()
{
    QVERIFY(
        RegExport::write(m_file,
                         utf8File(QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n\"Text\"="
                                                 "\"abcd\"\r\n\"Bare\"=hex(1):61,00,62,00\r\n"))));
    RegFileStore store(m_file.toStdString());
    Registry::Handle handle = 0;
    QCOMPARE(store.openKey(hklm, "SOFTWARE\\Q", 0, Registry::KeyRead, handle), Registry::Success);

    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // Without a buffer the call only reports the size needed: four letters and the terminator.
    QCOMPARE(store.queryValue(handle, "Text", type, nullptr, size), Registry::Success);
    QCOMPARE(size, 5u);

    unsigned char buffer[8] = {'-', '-', '-', '-', '-', '-', '-', '-'};
    size = 4;
    // Four bytes are too few for five, so the call fails but still sets size to what is needed,
    // and a caller can try again with that.
    QCOMPARE(store.queryValue(handle, "Text", type, buffer, size), Registry::MoreData);
    QCOMPARE(size, 5u);
    size = 5;
    QCOMPARE(store.queryValue(handle, "Text", type, buffer, size), Registry::Success);
    // Five bytes are an exact fit, and the dash in the sixth place shows that nothing was written
    // past the given size.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), 6), QByteArray("abcd\0-", 6));

    // Text stored without its terminator is ended in the buffer when there is
    // room, but the size does not count it.
    size = sizeof buffer;
    QCOMPARE(store.queryValue(handle, "Bare", type, buffer, size), Registry::Success);
    QCOMPARE(size, 2u);
    // The third byte held the 'c' of the earlier reading, so the zero found here was written by
    // this query.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), 3), QByteArray("ab\0", 3));

    QCOMPARE(store.queryValue(handle, "Absent", type, buffer, size), Registry::FileNotFound);
    QCOMPARE(store.closeKey(handle), Registry::Success);
    // Once closed, a handle is no longer known: closing it again and querying through it both give
    // InvalidHandle.
    QCOMPARE(store.closeKey(handle), Registry::InvalidHandle);
    QCOMPARE(store.queryValue(handle, "Text", type, buffer, size), Registry::InvalidHandle);
}

void TestRegFileStore::readsFileAtEveryOpen()
{
    // The store is made before its file exists and is kept throughout, so later answers can only
    // come from reading the file again when a key is opened.
    RegFileStore store(m_file.toStdString());
    std::string keyVal;
    QVERIFY(!GetKeyValue(store, hklm, "SOFTWARE\\Q", "A", keyVal));

    QVERIFY(RegExport::write(m_file,
                             utf8File(QStringLiteral("[HKLM\\SOFTWARE\\Q]\r\n\"A\"=\"one\"\r\n"))));
    QVERIFY(GetKeyValue(store, hklm, "SOFTWARE\\Q", "A", keyVal));
    QCOMPARE(keyVal, std::string("one"));

    // This handle stays open across the next write, to be queried after the file has changed.
    Registry::Handle handle = 0;
    QCOMPARE(store.openKey(hklm, "SOFTWARE\\Q", 0, Registry::KeyRead, handle), Registry::Success);
    QVERIFY(RegExport::write(m_file,
                             utf8File(QStringLiteral("[HKLM\\SOFTWARE\\Q]\r\n\"A\"=\"two\"\r\n"))));
    QVERIFY(GetKeyValue(store, hklm, "SOFTWARE\\Q", "A", keyVal));
    QCOMPARE(keyVal, std::string("two"));

    // A key opened before the change goes on answering from what it read.
    unsigned char buffer[8] = {};
    std::uint32_t size = sizeof buffer;
    std::uint32_t type = 0;
    QCOMPARE(store.queryValue(handle, "A", type, buffer, size), Registry::Success);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer)), QByteArray("one"));
    store.closeKey(handle);
}

void TestRegFileStore::opensOnlyPredefinedRoots()
{
    QVERIFY(RegExport::write(
        m_file, utf8File(QStringLiteral("[HKCU\\SOFTWARE\\Q]\r\n\"A\"=\"user\"\r\n"))));
    RegFileStore store(m_file.toStdString());
    Registry::Handle handle = 0;
    // A number that is not one of the predefined roots is a bad handle, whereas a known root
    // without the key, as in the next check, gives FileNotFound.
    QCOMPARE(store.openKey(0x80000009, "SOFTWARE\\Q", 0, Registry::KeyRead, handle),
             Registry::InvalidHandle);
    QCOMPARE(store.openKey(hklm, "SOFTWARE\\Q", 0, Registry::KeyRead, handle),
             Registry::FileNotFound);
    std::string keyVal;
    // The key differs in case from the file, and the root written as HKCU there is found under
    // CurrentUser.
    QVERIFY(GetKeyValue(store, Registry::CurrentUser, "Software\\Q", "A", keyVal));
    QCOMPARE(keyVal, std::string("user"));
}

void TestRegFileStore::systemFileFromConfigDirs()
{
    using Dirs = std::vector<std::string>;
    // An unset or empty list falls back to /etc/xdg. In the mixed list below, the relative entry
    // and the empty one between the two colons are dropped, while the order and the trailing slash
    // of the others are kept.
    QCOMPARE(RegFileStore::configDirs(nullptr), Dirs{"/etc/xdg"});
    QCOMPARE(RegFileStore::configDirs(""), Dirs{"/etc/xdg"});
    QCOMPARE(RegFileStore::configDirs("relative:/a::/b/"), (Dirs{"/a", "/b/"}));

    const QString first = m_dir.filePath(QStringLiteral("first"));
    const QString second = m_dir.filePath(QStringLiteral("second"));
    const QString third = m_dir.filePath(QStringLiteral("third"));
    // This makes a folder called registry.reg, not a file, so the search has to pass over it and
    // go on to the second directory.
    QVERIFY(QDir().mkpath(first + QStringLiteral("/quorvil/registry.reg")));
    QVERIFY(RegExport::write(second + QStringLiteral("/quorvil/registry.reg"), "2"));
    QVERIFY(RegExport::write(third + QStringLiteral("/quorvil/registry.reg"), "3"));

    // The value is restored before the comparisons, because a failing QCOMPARE returns at once and
    // would leave the changed variable to whatever runs next.
    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", (first + u':' + second + u':' + third).toUtf8());
    const std::string found = RegFileStore::systemFile();
    // The directory "none" is never created, so the search also has to get past an entry that does
    // not exist.
    qputenv("XDG_CONFIG_DIRS", (m_dir.filePath(QStringLiteral("none")) + u':' + third).toUtf8());
    const std::string foundLater = RegFileStore::systemFile();
    qputenv("XDG_CONFIG_DIRS", saved);

    QCOMPARE(QString::fromStdString(found), second + QStringLiteral("/quorvil/registry.reg"));
    QCOMPARE(QString::fromStdString(foundLater), third + QStringLiteral("/quorvil/registry.reg"));
}

QUORVIL_TEST_MAIN(TestRegFileStore)
#include "tst_regfilestore.moc"
