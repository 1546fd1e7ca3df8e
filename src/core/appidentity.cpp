#include "appidentity.h"

#include "picturefile.h"

namespace {
AppIdentity::Values &current()
{
    static AppIdentity::Values values = AppIdentity::builtIn();
    return values;
}
} // namespace

AppIdentity::Values AppIdentity::builtIn()
{
    return {QStringLiteral("Quorvil浏览器"), QUORVIL_VERSION_MAJOR, QUORVIL_VERSION_MINOR,
            QUORVIL_VERSION_REVISION};
}

QString AppIdentity::title()
{
    return current().title;
}
qint16 AppIdentity::major()
{
    return current().major;
}
qint16 AppIdentity::minor()
{
    return current().minor;
}
qint16 AppIdentity::revision()
{
    return current().revision;
}

QString AppIdentity::versionText()
{
    return QStringLiteral("%1.%2.%3").arg(major()).arg(minor()).arg(revision());
}

AppIdentity::Values AppIdentity::replace(const Values &values)
{
    Values old = current();
    current() = values;
    return old;
}

QIcon AppIdentity::icon()
{
    // Title bars and task switchers want small sizes; the large one is for
    // the desktop's icon theme, which has its own copy.
    static const QIcon icon = [] {
        QIcon sizes;
        for (int size : {16, 32, 48})
            sizes.addPixmap(PictureFile::read(QStringLiteral(":/icons/quorvil-%1.rgba").arg(size)));
        return sizes;
    }();
    return icon;
}
