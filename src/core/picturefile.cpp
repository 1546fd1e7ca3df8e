#include "picturefile.h"

#include <QFileInfo>
#include <QImageReader>

QPixmap PictureFile::read(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1().toLower());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
