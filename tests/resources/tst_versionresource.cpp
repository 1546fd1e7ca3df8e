/*
 * Runs windres once in initTestCase(), keeps the parsed entries in m_resources and the version
 * tree in m_version, and lets the other slots compare these with fixed expectations. parseRes()
 * splits the file into entries, parseVersionNode() descends into the version entry, and find()
 * hands out entries by type and ID. The later slots only read the two members, so they need
 * initTestCase() to have succeeded but not one another. The last slot also holds the compiled icon
 * against an .ico file on disk.
 */
#include "testmain.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <optional>

// Compiles the program's resource script with the MinGW resource compiler and
// reads the version block and icon back out of the .res file.

namespace {

// Entries are matched by these type numbers. A group icon holds no pixels: it is a directory whose
// entries name the separate icon images by their IDs.
constexpr quint16 RtIcon = 3;
constexpr quint16 RtVersion = 16;
constexpr quint16 RtGroupIcon = 14;

// Little-endian whatever the host is. The offset is not checked here, so the caller must know that
// two bytes, or four for dword(), are there.
quint16 word(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

quint32 dword(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

// Rounds up to the next multiple of four and leaves a multiple as it is: 37 gives 40, 40 stays 40.
qsizetype aligned(qsizetype at)
{
    return (at + 3) & ~qsizetype(3);
}

struct Resource
{
    quint16 type = 0; // numeric types and names only; a string one fails the parse
    quint16 name = 0;
    quint16 language = 0;
    QByteArray data;
};

// Either a 0xFFFF-prefixed ordinal or a NUL-terminated UTF-16 name.
std::optional<quint16> ordinal(const QByteArray &res, qsizetype &at)
{
    if (word(res, at) == 0xFFFF) {
        quint16 id = word(res, at + 2);
        at += 4;
        return id;
    }
    // A text name is skipped rather than kept, but the offset still moves past its terminator, so
    // the field after it can be read from the right place.
    while (word(res, at) != 0)
        at += 2;
    at += 2;
    return std::nullopt;
}

// Walks the entries from the start of the file. On a malformed or named entry it sets the error
// and returns an empty list; otherwise the error is left untouched, so the caller tells success by
// its still being empty.
QList<Resource> parseRes(const QByteArray &res, QString *error)
{
    QList<Resource> out;
    qsizetype at = 0;
    while (at + 32 <= res.size()) {
        const quint32 dataSize = dword(res, at);
        const quint32 headerSize = dword(res, at + 4);
        // The sum is made in 64 bits, so two large 32-bit sizes cannot wrap round and pass the
        // test. A header under 32 bytes could not hold the fixed fields.
        if (headerSize < 32 || quint64(at) + headerSize + dataSize > quint64(res.size())) {
            *error = QStringLiteral("truncated resource header at %1").arg(at);
            return {};
        }
        qsizetype p = at + 8;
        auto type = ordinal(res, p);
        auto name = ordinal(res, p);
        // The fields after the two names start on a four-byte boundary, with the language six
        // bytes in. With two ordinals that is offset 16 of the entry, and the language is at 22.
        p = aligned(p);
        Resource r;
        r.language = word(res, p + 6);
        r.data = res.mid(at + headerSize, dataSize);
        if (!type || !name) {
            *error = QStringLiteral("named resource at %1").arg(at);
            return {};
        }
        r.type = *type;
        r.name = *name;
        // The file starts with an empty entry that only marks the format.
        if (!(dataSize == 0 && r.type == 0 && r.name == 0))
            out.append(r);
        // The stored sizes leave out the padding between entries: a 32-byte header with 5 bytes of
        // data at offset 0 puts the next entry at 40, not 37.
        at = aligned(at + headerSize + dataSize);
    }
    return out;
}

// One node of a VS_VERSIONINFO tree: wLength, wValueLength, wType, szKey,
// padding, Value, padding, Children.
struct VersionNode
{
    QString key;
    quint16 type = 0;
    QByteArray value; // raw bytes of the value
    QList<VersionNode> children;

    QString text() const
    {
        QString s = QString::fromUtf16(reinterpret_cast<const char16_t *>(value.constData()),
                                       value.size() / 2);
        // Cuts at the first NUL, since the stored length may count the terminator. Without a NUL,
        // indexOf() gives -1 and left() then returns the whole string.
        return s.left(s.indexOf(QChar(0)));
    }
    // The pointer leads into the children list, so it holds only while that list is unchanged. Of
    // several children with the same key the first is found.
    const VersionNode *child(const QString &k) const
    {
        for (const VersionNode &c : children)
            if (c.key == k)
                return &c;
        return nullptr;
    }
};

// Fills the node from the bytes at the offset and calls itself for each child. After a false
// return the node may be partly filled and should not be used. Padding is reckoned from the start
// of the data, so the whole version block has to be passed, not a slice of it.
bool parseVersionNode(const QByteArray &data, qsizetype at, VersionNode &node)
{
    if (at + 6 > data.size())
        return false;
    const quint16 length = word(data, at);
    const quint16 valueLength = word(data, at + 2);
    node.type = word(data, at + 4);
    // The length covers the whole node with its children, so it also marks where the loop over the
    // children stops.
    const qsizetype end = at + length;
    if (length < 6 || end > data.size())
        return false;
    qsizetype p = at + 6;
    while (p + 2 <= end && word(data, p) != 0) {
        node.key.append(QChar(word(data, p)));
        p += 2;
    }
    // The two bytes added here step over the key's terminator before the padding.
    p = aligned(p + 2);
    // Text values give their length in UTF-16 units, binary ones in bytes: a length of 5 means 10
    // bytes for type 1 and 5 bytes for type 0.
    const qsizetype valueBytes = node.type == 1 ? 2 * valueLength : valueLength;
    if (p + valueBytes > end)
        return false;
    node.value = data.mid(p, valueBytes);
    p = aligned(p + valueBytes);
    while (p < end) {
        VersionNode child;
        if (!parseVersionNode(data, p, child))
            return false;
        // Reads the child's own length again to step over it. A child that parsed has a length of
        // at least 6, so the loop moves forward each time; the alignment adds the padding that the
        // length leaves out.
        p = aligned(p + word(data, p));
        node.children.append(child);
    }
    return true;
}

} // namespace

class TestVersionResource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyResourceIsChineseSimplified();
    void fixedFileInfo();
    void translationComesBeforeTheStringTable();
    void stringTable();
    void iconGroup_data();
    void iconGroup();
    void icoFileHoldsTheSameImages();

private:
    // Gives the first entry with this type and ID, or null. The pointer leads into m_resources,
    // which must not change while it is in use.
    const Resource *find(quint16 type, quint16 name) const;

    QList<Resource> m_resources;
    VersionNode m_version;
};

void TestVersionResource::initTestCase()
{
    const QString windres = QStringLiteral(QUORVIL_WINDRES);
    // CMake's find_program() leaves a value ending in NOTFOUND when the tool is missing. Failing
    // here also keeps the other slots from running on empty members.
    if (windres.endsWith(QLatin1String("NOTFOUND")))
        QFAIL(
            "x86_64-w64-mingw32-windres was not found (Debian package binutils-mingw-w64-x86-64)");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString resPath = dir.filePath(QStringLiteral("quorvil.res"));
    QProcess windresRun;
    // Error output joins the normal output, so the single log read below holds the warnings as
    // well.
    windresRun.setProcessChannelMode(QProcess::MergedChannels);
    windresRun.start(windres,
                     {QStringLiteral("-i"), QStringLiteral(QUORVIL_RC_FILE), QStringLiteral("-O"),
                      QStringLiteral("res"), QStringLiteral("-o"), resPath});
    QVERIFY2(windresRun.waitForFinished(60000), "windres did not finish");
    const QByteArray log = windresRun.readAll();
    QVERIFY2(windresRun.exitStatus() == QProcess::NormalExit && windresRun.exitCode() == 0,
             log.constData());
    QVERIFY2(log.isEmpty(), log.constData()); // no warnings either

    QFile res(resPath);
    QVERIFY(res.open(QIODevice::ReadOnly));
    QString error;
    // The whole file is copied into memory, so nothing depends on the temporary directory once
    // this function returns and removes it.
    m_resources = parseRes(res.readAll(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const Resource *version = find(RtVersion, 1);
    QVERIFY2(version, "no VERSIONINFO resource 1");
    QVERIFY2(parseVersionNode(version->data, 0, m_version), "malformed VS_VERSIONINFO");
    QCOMPARE(m_version.key, QStringLiteral("VS_VERSION_INFO"));
}

const Resource *TestVersionResource::find(quint16 type, quint16 name) const
{
    for (const Resource &r : m_resources)
        if (r.type == type && r.name == name)
            return &r;
    return nullptr;
}

void TestVersionResource::everyResourceIsChineseSimplified()
{
    // The count is checked first because the loop alone would pass on an empty list.
    QCOMPARE(m_resources.size(), 5); // version, group icon, three images
    for (const Resource &r : m_resources)
        QCOMPARE(r.language, quint16(0x0804));
}

void TestVersionResource::fixedFileInfo()
{
    QCOMPARE(m_version.type, quint16(0));
    QCOMPARE(m_version.value.size(), 52);
    const QByteArray &v = m_version.value;
    QCOMPARE(dword(v, 0), 0xFEEF04BDu); // signature
    // The file and product versions: major.minor, then revision.0.
    const quint32 high = quint32(QUORVIL_VERSION_MAJOR) << 16 | quint32(QUORVIL_VERSION_MINOR);
    // Each half holds two 16-bit numbers, the more significant one on top. Version 3.0 with
    // revision 7 would give 0x00030000 here above and 0x00070000 for this half.
    const quint32 low = quint32(QUORVIL_VERSION_REVISION) << 16;
    QCOMPARE(dword(v, 8), high);
    QCOMPARE(dword(v, 12), low);
    QCOMPARE(dword(v, 16), high);
    QCOMPARE(dword(v, 20), low);
    QCOMPARE(dword(v, 24), 0u); // flags mask
    QCOMPARE(dword(v, 28), 0u); // flags
    QCOMPARE(dword(v, 32), 4u); // VOS__WINDOWS32
    QCOMPARE(dword(v, 36), 1u); // VFT_APP
    QCOMPARE(dword(v, 40), 0u); // subtype
}

void TestVersionResource::translationComesBeforeTheStringTable()
{
    QStringList keys;
    for (const VersionNode &c : m_version.children)
        keys << c.key;
    // Comparing the full list of keys pins both the order and the number of blocks, and makes the
    // at(0) below valid, since a failed comparison leaves the function.
    QCOMPARE(keys, QStringList({QStringLiteral("VarFileInfo"), QStringLiteral("StringFileInfo")}));

    const VersionNode &var = m_version.children.at(0);
    QCOMPARE(var.children.size(), 1);
    const VersionNode &translation = var.children.at(0);
    QCOMPARE(translation.key, QStringLiteral("Translation"));
    QCOMPARE(translation.type, quint16(0));
    QCOMPARE(translation.value.size(), 4);
    QCOMPARE(word(translation.value, 0), quint16(0x0804));
    // The language and this code page, 1200 for UTF-16, are the same two words that the string
    // table's key spells in hexadecimal as 080404B0.
    QCOMPARE(word(translation.value, 2), quint16(0x04B0));
}

void TestVersionResource::stringTable()
{
    const VersionNode *info = m_version.child(QStringLiteral("StringFileInfo"));
    QVERIFY(info);
    QCOMPARE(info->children.size(), 1);
    const VersionNode &table = info->children.at(0);
    QCOMPARE(table.key, QStringLiteral("080404B0"));

    const QString credit = QStringLiteral("Quorvil浏览器的开发者");
    // The major version and the minor in two digits: "3.00" for 3.0.
    const QString version = QStringLiteral("%1.%2")
                                .arg(QUORVIL_VERSION_MAJOR)
                                .arg(QUORVIL_VERSION_MINOR, 2, 10, QLatin1Char('0'));
    const QList<std::pair<QString, QString>> expected = {
        {QStringLiteral("CompanyName"), credit},
        {QStringLiteral("FileDescription"), QStringLiteral("一个基于ie内核的多页面浏览器")},
        {QStringLiteral("LegalCopyright"), credit},
        {QStringLiteral("LegalTrademarks"), credit},
        {QStringLiteral("ProductName"), QStringLiteral("Quorvil浏览器")},
        {QStringLiteral("FileVersion"), version},
        {QStringLiteral("ProductVersion"), version},
        {QStringLiteral("InternalName"), QStringLiteral("quorvil")},
        {QStringLiteral("OriginalFilename"), QStringLiteral("quorvil.exe")},
    };
    // Collected as a list of pairs and not as a map, so the order of the entries and any duplicate
    // key count in the comparison.
    QList<std::pair<QString, QString>> actual;
    for (const VersionNode &entry : table.children) {
        QCOMPARE(entry.type, quint16(1));
        actual.append({entry.key, entry.text()});
    }
    QCOMPARE(actual, expected);
}

void TestVersionResource::iconGroup_data()
{
    // The entry is the position in the group's directory, so the order of the images is tested
    // along with their IDs.
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("bits");

    QTest::newRow("32x32 2 colours") << 0 << 30001 << 32 << 2 << 1;
    QTest::newRow("32x32 16 colours") << 1 << 30002 << 32 << 16 << 4;
    QTest::newRow("16x16 16 colours") << 2 << 30003 << 16 << 16 << 4;
}

void TestVersionResource::iconGroup()
{
    QFETCH(int, entry);
    QFETCH(int, id);
    QFETCH(int, side);
    QFETCH(int, colours);
    QFETCH(int, bits);

    const Resource *group = find(RtGroupIcon, 1);
    QVERIFY2(group, "no group icon 1");
    const QByteArray &g = group->data;
    // A 6-byte header and three 14-byte entries, 48 bytes in all; the last entry starts at 34.
    QCOMPARE(g.size(), 6 + 3 * 14);
    QCOMPARE(word(g, 0), quint16(0));
    QCOMPARE(word(g, 2), quint16(1));
    QCOMPARE(word(g, 4), quint16(3));

    const qsizetype e = 6 + 14 * entry;
    QCOMPARE(int(quint8(g.at(e))), side);
    QCOMPARE(int(quint8(g.at(e + 1))), side);
    QCOMPARE(int(quint8(g.at(e + 2))), colours);
    QCOMPARE(word(g, e + 4), quint16(1)); // planes
    QCOMPARE(int(word(g, e + 6)), bits);
    QCOMPARE(int(word(g, e + 12)), id);

    const Resource *image = find(RtIcon, quint16(id));
    QVERIFY2(image, "the group names an icon image that is not there");
    const QByteArray &d = image->data;
    QCOMPARE(quint32(d.size()), dword(g, e + 8));

    // BITMAPINFOHEADER, palette, XOR bitmap, AND mask; rows bottom-up.
    QCOMPARE(dword(d, 0), 40u);
    QCOMPARE(int(dword(d, 4)), side);
    // The header gives twice the height because it counts the colour bitmap and the mask stacked
    // on each other.
    QCOMPARE(int(dword(d, 8)), 2 * side);
    QCOMPARE(word(d, 12), quint16(1));
    QCOMPARE(int(word(d, 14)), bits);
    QCOMPARE(dword(d, 16), 0u); // BI_RGB
    // Rows are padded to whole 32-bit units. A 16-pixel row at 4 bits takes 8 bytes, and its mask
    // row takes 4 although 2 would hold the bits.
    const int xorStride = ((side * bits + 31) / 32) * 4;
    const int andStride = ((side + 31) / 32) * 4;
    const int paletteAt = 40;
    // The palette has four bytes a colour. For the 16x16 image with 16 colours the bitmap starts
    // at 40 + 64 = 104, the mask at 104 + 128 = 232, and the data ends at 296.
    const int xorAt = paletteAt + 4 * (1 << bits);
    const int andAt = xorAt + xorStride * side;
    QCOMPARE(d.size(), andAt + andStride * side);

    // Takes y from the top and flips it to the stored row. The leftmost pixel is the highest bit
    // of its byte, so x = 10 is bit 5 of the row's second byte.
    auto transparent = [&](int x, int y) {
        const int row = side - 1 - y;
        return (quint8(d.at(andAt + row * andStride + x / 8)) >> (7 - x % 8)) & 1;
    };
    auto colour = [&](int x, int y) {
        const int row = side - 1 - y;
        const int bit = x * bits;
        // Shifts the pixel's bits to the bottom of the byte and masks off its neighbours. At 4
        // bits, x = 2 is the high half of the second byte and x = 3 the low half.
        const int index = (quint8(d.at(xorAt + row * xorStride + bit / 8)) >> (8 - bits - bit % 8))
            & ((1 << bits) - 1);
        const qsizetype q = paletteAt + 4 * index;
        // Palette entries are stored blue, green, red, hence the reversed offsets.
        return qRgb(quint8(d.at(q + 2)), quint8(d.at(q + 1)), quint8(d.at(q)));
    };

    QVERIFY(transparent(0, 0));
    QVERIFY(transparent(side - 1, 0));
    QVERIFY(transparent(0, side - 1));
    QVERIFY(transparent(side - 1, side - 1));
    QVERIFY(!transparent(side / 2, side / 2));
    QCOMPARE(colour(side / 2, side / 2), qRgb(255, 255, 255)); // the sheet

    // Only pixels that the mask lets through count, because the colour stored under a transparent
    // pixel is not seen. Equality of the sets also fails when an expected colour is never used.
    QSet<QRgb> used;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (!transparent(x, y))
                used.insert(colour(x, y));
    const QSet<QRgb> expected = bits == 1
        ? QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}
        : QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 255, 255), qRgb(128, 128, 128)};
    QCOMPARE(used, expected);
}

void TestVersionResource::icoFileHoldsTheSameImages()
{
    QFile file(QStringLiteral(QUORVIL_ICO_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    const Resource *group = find(RtGroupIcon, 1);
    QVERIFY(group);
    QCOMPARE(ico.left(6), group->data.left(6));
    for (int k = 0; k < 3; ++k) {
        // Entries in the .ico file are two bytes longer, as they end in a 4-byte offset where the
        // group has a 2-byte ID. The second entry is thus at 22 in the file and at 20 in the
        // group.
        const qsizetype e = 6 + 16 * k;
        const qsizetype ge = 6 + 14 * k;
        // The same directory fields, an offset in place of the resource ID.
        QCOMPARE(ico.mid(e, 12), group->data.mid(ge, 12));
        const Resource *image = find(RtIcon, word(group->data, ge + 12));
        QVERIFY(image);
        // Cuts the image out of the file by its offset and size, and compares it byte for byte
        // with the resource.
        QCOMPARE(ico.mid(dword(ico, e + 12), dword(ico, e + 8)), image->data);
    }
}

QUORVIL_TEST_MAIN(TestVersionResource)
#include "tst_versionresource.moc"
