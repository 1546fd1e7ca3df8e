#include "webenginebackend.h"

#include "profilelock.h"
#include "webengineview.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QWebEngineProfile>

#include <cstdio>

EngineView *WebEngineBackend::createView(QWidget *parent, EngineView::Handlers handlers)
{
    return new WebEngineView(profile(), parent, std::move(handlers));
}

QWebEngineProfile *WebEngineBackend::profile()
{
    if (m_profile)
        return m_profile;
    const QString storage = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/quorvil");
    // Checked before the engine sees the folder: an engine on a folder it
    // cannot write stalls the first page for seconds, and one on a folder
    // another instance uses loses site data.
    auto *lock = new ProfileLock(storage);
    if (!lock->tryLock()) {
        std::fprintf(stderr, "%s\n", lock->problem().toLocal8Bit().constData());
        delete lock;
        // In memory only, and this instance's own.
        m_profile = new QWebEngineProfile(QCoreApplication::instance());
        return m_profile;
    }
    // Owned by the application, so it outlives every page of every pane.
    m_profile = new QWebEngineProfile(QStringLiteral("quorvil"), QCoreApplication::instance());
    lock->setParent(m_profile);
    m_profile->setPersistentStoragePath(storage);
    m_profile->setCachePath(storage + QStringLiteral("/cache"));
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    return m_profile;
}
