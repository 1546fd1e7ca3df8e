#include "webenginebackend.h"

#include "profilelock.h"
#include "webengine/downloads/downloadpolicy.h"
#include "webengine/shared/rasterflags.h"
#include "webengine/signin/singlesignon.h"
#include "webengine/trust/certificatetrust.h"
#include "webengine/trust/enginetrust.h"
#include "webengineview.h"

#include "engine/profilefolder.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QTranslator>
#include <QWebEngineProfile>

#include <cstdio>

// The engine's texts (its context menu) in the program's language, read when
// the engine is loaded rather than at every start.
WebEngineBackend::WebEngineBackend()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("qtwebengine"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void WebEngineBackend::setSettingsSource(EngineSettingsSource source)
{
    m_settings = std::move(source);
}

EngineSettings WebEngineBackend::settings() const
{
    return m_settings ? m_settings() : EngineSettings();
}

EngineView *WebEngineBackend::createView(QWidget *parent, EngineView::Handlers handlers)
{
    return new WebEngineView(
        profile(), [this] { return settings(); }, parent, std::move(handlers));
}

QWebEngineProfile *WebEngineBackend::profile()
{
    if (!m_profile) {
        SingleSignOn::allowHostsBeforeEngineStarts(settings().singleSignOnHosts);
        chooseDrawing();
        // Before the first connection of any page, download or worker.
        QString problem;
        if (EngineTrust::trustSystemAuthorities(&problem) < 0)
            std::fprintf(stderr, "Quorvil浏览器：无法把系统的证书颁发机构交给浏览器组件：%s\n",
                         problem.toLocal8Bit().constData());
        setRasterFlags();
        m_profile = createProfile();
        // Portals pick their language from the request; navigator.languages follows.
        m_profile->setHttpAcceptLanguage(QStringLiteral("zh-CN,zh;q=0.9"));
        new DownloadPolicy(m_profile);
        new CertificateTrust(m_profile);
    }
    return m_profile;
}

// Before the engine starts: with no OpenGL context to share, or one that
// could not be made, the engine and its views draw in software. The
// engine's compositor then hands the views its frames as images.
void WebEngineBackend::chooseDrawing()
{
    const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (!shared || !shared->isValid())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

QWebEngineProfile *WebEngineBackend::createProfile()
{
    const QString storage = ProfileFolder::path();
    // Checked before the engine sees the folder: an engine on a folder it
    // cannot write stalls the first page for seconds, and one on a folder
    // another instance uses loses site data.
    auto *lock = new ProfileLock(storage);
    if (!lock->tryLock()) {
        std::fprintf(stderr, "%s\n", lock->problem().toLocal8Bit().constData());
        delete lock;
        // In memory only, and this instance's own.
        return new QWebEngineProfile(QCoreApplication::instance());
    }
    // Owned by the application, so it outlives every page of every pane.
    auto *profile = new QWebEngineProfile(QStringLiteral("quorvil"), QCoreApplication::instance());
    lock->setParent(profile);
    profile->setPersistentStoragePath(storage);
    profile->setCachePath(ProfileFolder::cachePath(storage));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    return profile;
}
