#pragma once

#include <QPixmap>
#include <QString>

// Reads one of the program's own pictures in the format its suffix names.
// Loading a file without a format makes Qt load every image-format plugin
// to ask it whether it reads the file, and the pixmap cache's key reads the
// file's time (and with it the time zone): at start-up neither is needed.
class PictureFile
{
public:
    static QPixmap read(const QString &path);
};
