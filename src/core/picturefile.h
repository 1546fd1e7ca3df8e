#pragma once

#include <QPixmap>
#include <QString>

// Reads one of the program's own pictures in the format its suffix names,
// each file once: later reads of the same path share the first one's pixels.
// The XPM pictures (".xpm") and the raw window icons (".rgba": a square of
// four bytes a pixel, red, green, blue and alpha, rows top to bottom) are
// decoded here, without an image reader: the first image reader of a process
// reads every image-format plugin's description, which start-up does not
// need. Any other suffix goes through the image reader of that format,
// never one guessed from the contents.
class PictureFile
{
public:
    static QPixmap read(const QString &path);
};
