#include "picturefile.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>

#include <cmath>
#include <vector>

namespace {

// The strings of an XPM file in their order, read as Qt's XPM reader reads
// them: the text between each pair of double quotes, whatever stands
// outside (comments included), with no escapes.
QByteArrayList xpmStrings(const QByteArray &text)
{
    QByteArrayList strings;
    qsizetype at = text.indexOf('"');
    while (at >= 0) {
        const qsizetype end = text.indexOf('"', at + 1);
        if (end < 0)
            break;
        strings.append(text.mid(at + 1, end - at - 1));
        at = text.indexOf('"', end + 1);
    }
    return strings;
}

// The header's numbers: width, height, colours and characters a pixel.
struct XpmHeader
{
    int width = 0;
    int height = 0;
    int colours = 0;
    int charsPerPixel = 0;
};

bool readHeader(const QByteArray &line, XpmHeader &header)
{
    const QList<QByteArray> values = line.simplified().split(' ');
    if (values.size() < 4)
        return false;
    int *fields[] = {&header.width, &header.height, &header.colours, &header.charsPerPixel};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        *fields[i] = values.at(i).toInt(&ok);
        if (!ok || *fields[i] < 1)
            return false;
    }
    return true;
}

// The pictures the program draws for itself: every colour given as "c
// #RRGGBB" or "c None", one or two characters a pixel, every row whole. This
// is what the generator writes; it reads in a few microseconds, where Qt's
// decoder, which knows all of XPM, takes up to a tenth of a millisecond a
// picture at start-up. Anything else returns a null image.
QImage readPlainXpm(const QByteArrayList &strings, const XpmHeader &header)
{
    if (header.charsPerPixel > 2)
        return {};
    QHash<quint16, QRgb> colours;
    bool transparent = false;
    for (int i = 1; i <= header.colours; ++i) {
        const QByteArray &line = strings.at(i);
        if (line.size() < header.charsPerPixel)
            return {};
        const QList<QByteArray> words = line.mid(header.charsPerPixel).simplified().split(' ');
        if (words.size() != 2 || words.at(0) != "c")
            return {};
        QRgb rgb = 0;
        if (words.at(1).compare("None", Qt::CaseInsensitive) == 0) {
            transparent = true;
        } else if (words.at(1).size() == 7 && words.at(1).startsWith('#')) {
            bool ok = false;
            rgb = 0xFF000000 | words.at(1).mid(1).toUInt(&ok, 16);
            if (!ok)
                return {};
        } else {
            return {};
        }
        quint16 key = quint8(line.at(0));
        if (header.charsPerPixel == 2)
            key = quint16(key << 8 | quint8(line.at(1)));
        colours.insert(key, rgb);
    }
    QImage image(header.width, header.height,
                 transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < header.height; ++y) {
        const QByteArray &row = strings.at(1 + header.colours + y);
        if (row.size() < qsizetype(header.width) * header.charsPerPixel)
            return {};
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        const char *in = row.constData();
        for (int x = 0; x < header.width; ++x) {
            quint16 key = quint8(*in++);
            if (header.charsPerPixel == 2)
                key = quint16(key << 8 | quint8(*in++));
            const auto colour = colours.constFind(key);
            if (colour == colours.constEnd())
                return {};
            out[x] = *colour;
        }
    }
    return image;
}

QImage readXpm(const QByteArray &text)
{
    const QByteArrayList strings = xpmStrings(text);
    XpmHeader header;
    // Qt's decoder trusts the lines to be there, so they are counted first.
    if (strings.isEmpty() || !readHeader(strings.first(), header)
        || strings.size() < 1 + qsizetype(header.colours) + header.height)
        return {};
    if (QImage plain = readPlainXpm(strings, header); !plain.isNull())
        return plain;
    std::vector<const char *> lines;
    lines.reserve(strings.size());
    for (const QByteArray &line : strings)
        lines.push_back(line.constData());
    return QImage(lines.data());
}

QImage readRgba(const QByteArray &data)
{
    const int side = int(std::lround(std::sqrt(double(data.size()) / 4)));
    if (side < 1 || qsizetype(side) * side * 4 != data.size())
        return {};
    QImage image(side, side, QImage::Format_RGBA8888);
    for (int y = 0; y < side; ++y)
        memcpy(image.scanLine(y), data.constData() + qsizetype(y) * side * 4, size_t(side) * 4);
    return image;
}

// The file name's parts as QFileInfo gives them, taken from the text alone:
// QFileInfo of a resource path looks the resource up each time.
QStringView fileName(const QString &path)
{
    return QStringView(path).mid(path.lastIndexOf(u'/') + 1);
}

QStringView baseName(const QString &path)
{
    const QStringView name = fileName(path);
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QByteArray suffix(const QString &path)
{
    const QStringView name = fileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QByteArray() : name.mid(dot + 1).toLatin1().toLower();
}

// As the image reader marks it: a file named "name@2x.xpm" holds art for
// two device pixels a pixel, up to nine.
void markPixelRatio(QImage &image, const QString &path)
{
    static const bool disabled =
        !qEnvironmentVariableIsEmpty("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING");
    const QStringView base = baseName(path);
    if (disabled || base.size() < 3)
        return;
    const QStringView end = base.right(3);
    if (end.at(0) == u'@' && end.at(1) >= u'2' && end.at(1) <= u'9' && end.at(2) == u'x')
        image.setDevicePixelRatio(end.at(1).unicode() - u'0');
}

QImage decode(const QString &path)
{
    const QByteArray format = suffix(path);
    if (format == "xpm" || format == "rgba") {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = file.readAll();
        QImage image = format == "xpm" ? readXpm(data) : readRgba(data);
        if (!image.isNull())
            markPixelRatio(image, path);
        return image;
    }
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QPixmap PictureFile::read(const QString &path)
{
    static QHash<QString, QPixmap> pictures;
    const auto found = pictures.constFind(path);
    if (found != pictures.constEnd())
        return *found;
    const QPixmap picture = QPixmap::fromImage(decode(path));
    if (!picture.isNull()) {
        // the pixmaps go with the application, not after it
        if (pictures.isEmpty())
            qAddPostRoutine([] { pictures.clear(); });
        pictures.insert(path, picture);
    }
    return picture;
}
