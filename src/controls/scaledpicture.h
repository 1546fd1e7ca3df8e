#pragma once

#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

class QLabel;

// A picture drawn for 1x and for 2x screens: the file at path and the one
// beside it with "@2x" before its suffix. It keeps on its label the art that
// suits the label's screen, so that at 2x the lines are drawn ones and not
// enlarged pixels and at no scale are they smoothed grey, and it changes the
// art when the window moves to a screen of another scale. A picture without
// 2x art is shown as it is.
class ScaledPicture : public QObject
{
    Q_OBJECT

public:
    // Puts the picture at path on label; the label owns what watches it.
    // Returns the picture's size in device-independent pixels.
    static QSize attach(QLabel *label, const QString &path);

    // "…/home.xpm" gives "…/home@2x.xpm".
    static QString doublePath(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScaledPicture(QLabel *label, const QString &path);
    void fit();
    const QPixmap &doubleArt();
    QPixmap artFor(qreal ratio);

    QLabel *m_label;
    QString m_path;
    QPixmap m_single;
    QPixmap m_double;
    bool m_doubleRead = false;
    qreal m_shownRatio = 0;
};
