#include "scaledpicture.h"

#include "core/picturefile.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

QSize ScaledPicture::attach(QLabel *label, const QString &path)
{
    auto *picture = new ScaledPicture(label, path);
    return picture->m_single.size();
}

QString ScaledPicture::doublePath(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? path : path.chopped(suffix.size() + 1);
    return base + QStringLiteral("@2x") + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

ScaledPicture::ScaledPicture(QLabel *label, const QString &path)
    : QObject(label)
    , m_label(label)
    , m_path(path)
    , m_single(PictureFile::read(path))
{
    m_label->installEventFilter(this);
    fit();
}

// Checked before every paint: the label's scale is known for certain only
// once it is on a screen, and it changes when its window moves to another.
bool ScaledPicture::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && (event->type() == QEvent::Paint || event->type() == QEvent::Show))
        fit();
    return QObject::eventFilter(watched, event);
}

void ScaledPicture::fit()
{
    const qreal ratio = m_label->devicePixelRatioF();
    if (ratio == m_shownRatio)
        return;
    m_shownRatio = ratio;
    m_label->setPixmap(artFor(ratio));
}

// Read when a screen above 1x first needs it, not at start-up.
const QPixmap &ScaledPicture::doubleArt()
{
    if (!m_doubleRead) {
        m_doubleRead = true;
        const QString twice = doublePath(m_path);
        if (!m_path.isEmpty() && QFile::exists(twice)) {
            m_double = PictureFile::read(twice);
            m_double.setDevicePixelRatio(2);
        }
    }
    return m_double;
}

// At 1x and 2x the art as it is drawn. Between and above, the 2x art taken
// to the screen's pixels without smoothing: made smaller it loses less than
// the 1x art made larger, and smoothing would blur the lines grey.
QPixmap ScaledPicture::artFor(qreal ratio)
{
    if (ratio <= 1.0 || doubleArt().isNull())
        return m_single;
    if (ratio == 2.0)
        return m_double;
    QPixmap art =
        m_double.scaled(m_single.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    art.setDevicePixelRatio(ratio);
    return art;
}
