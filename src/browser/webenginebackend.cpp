#include "webenginebackend.h"

#include "webengineview.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QWebEngineProfile>

EngineView *WebEngineBackend::createView(QWidget *parent, EngineView::Handlers handlers)
{
    return new WebEngineView(profile(), parent, std::move(handlers));
}

QWebEngineProfile *WebEngineBackend::profile()
{
    if (m_profile)
        return m_profile;
    // Owned by the application, so it outlives every page of every pane.
    m_profile = new QWebEngineProfile(QStringLiteral("quorvil"), QCoreApplication::instance());
    const QString storage = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/quorvil");
    m_profile->setPersistentStoragePath(storage);
    m_profile->setCachePath(storage + QStringLiteral("/cache"));
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    return m_profile;
}
