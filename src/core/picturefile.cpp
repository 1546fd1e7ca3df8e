#include "picturefile.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>

#include <cmath>
#include <vector>

namespace {

// The strings of an XPM file in their order: the text between double quotes,
// outside comments, a backslash taking the next character as it is.
QByteArrayList xpmStrings(const QByteArray &text)
{
    QByteArrayList strings;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == '/' && i + 1 < text.size() && text.at(i + 1) == '*') {
            const qsizetype end = text.indexOf("*/", i + 2);
            i = end < 0 ? text.size() : end + 2;
        } else if (text.at(i) == '"') {
            QByteArray value;
            for (++i; i < text.size() && text.at(i) != '"'; ++i) {
                if (text.at(i) == '\\' && i + 1 < text.size())
                    ++i;
                value += text.at(i);
            }
            ++i;
            strings.append(value);
        } else {
            ++i;
        }
    }
    return strings;
}

QImage readXpm(const QByteArray &text)
{
    const QByteArrayList strings = xpmStrings(text);
    if (strings.isEmpty())
        return {};
    // The header gives the width, height, colours and characters a pixel;
    // Qt's decoder trusts the lines to be there, so they are counted first.
    const QList<QByteArray> header = strings.first().simplified().split(' ');
    if (header.size() < 4)
        return {};
    bool colourOk = false;
    bool heightOk = false;
    const int colours = header.at(2).toInt(&colourOk);
    const int height = header.at(1).toInt(&heightOk);
    if (!colourOk || !heightOk || colours < 1 || height < 1
        || strings.size() < 1 + qsizetype(colours) + height)
        return {};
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

// As the image reader marks it: a file named "name@2x.xpm" holds art for
// two device pixels a pixel, up to nine.
void markPixelRatio(QImage &image, const QString &path)
{
    static const bool disabled =
        !qEnvironmentVariableIsEmpty("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING");
    const QString base = QFileInfo(path).baseName();
    if (disabled || base.size() < 3)
        return;
    const QStringView end = QStringView(base).right(3);
    if (end.at(0) == u'@' && end.at(1) >= u'2' && end.at(1) <= u'9' && end.at(2) == u'x')
        image.setDevicePixelRatio(end.at(1).unicode() - u'0');
}

QImage decode(const QString &path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLatin1().toLower();
    if (suffix == "xpm" || suffix == "rgba") {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = file.readAll();
        QImage image = suffix == "xpm" ? readXpm(data) : readRgba(data);
        if (!image.isNull())
            markPixelRatio(image, path);
        return image;
    }
    QImageReader reader(path, suffix);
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
