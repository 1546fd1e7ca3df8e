#include "browserpane.h"

#include "browserpolicy.h"
#include "browsersettings.h"
#include "core/appidentity.h"
#include "engine/browserengine.h"
#include "homepage.h"
#include "platform/graphicsdevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QVBoxLayout>

#include <unistd.h>

// Qt's own setter of the context that every OpenGL context shares with. Qt
// 6.4 has no public one: QOpenGLContext::globalShareContext() only reads it,
// and the public way, Qt::AA_ShareOpenGLContexts before the application is
// made, has QGuiApplication create the context at start. With that flag the
// program loaded the Mesa driver at every start and idled at 101 MB resident
// instead of 40 MB, engine or not. tst_nativewindow checks that the first
// Home still makes the context and that the engine draws through it.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

QString s_engineError;

// Whether the engine draws through OpenGL. On a machine without a graphics
// device OpenGL is a software rasteriser doing a GPU's work on the CPU:
// loading it (Mesa and LLVM) and compiling its shaders on the main thread
// took longer than all the rest of the first page, so there the engine
// draws in software, as browsers do on a GPU they cannot use.
// QT_QUICK_BACKEND, where set, chooses instead: "software", or anything
// else for OpenGL.
bool drawsWithOpenGL()
{
    const QByteArray chosen = qgetenv("QT_QUICK_BACKEND");
    if (!chosen.isEmpty())
        return chosen != "software";
    return hasGraphicsDevice();
}

// Drawing in software, the process needs no OpenGL driver, but the X
// platform loads one (Mesa with LLVM, 100 MB mapped) the first time anyone
// asks whether there is OpenGL, and the engine asks as it starts. The
// platform looks for its OpenGL integration once, at the first question,
// and keeps the answer: asked here with QT_XCB_GL_INTEGRATION=none, it
// answers no from then on. A choice of the user's in that variable stands.
void leaveOpenGLDriverUnloaded()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")
        || qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        return;
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QOpenGLContext::supportsThreadedOpenGL();
    qunsetenv("QT_XCB_GL_INTEGRATION");
}

// The engine draws through a context shared with the application's; the
// first Home builds it, so a start that never goes home builds no OpenGL
// stack. Qt WebEngine 6.4 reads the shared context even when it is to draw
// in software: then the context is there but never created, which loads no
// driver, and the engine takes it for no OpenGL (webenginebackend.cpp).
void shareOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    if (drawsWithOpenGL())
        context->create();
    else
        leaveOpenGLDriverUnloaded();
    qt_gl_set_global_share_context(context);
}

// Read afresh whenever the engine asks, so an administrator's change holds
// from the next time it matters.
EngineSettings currentEngineSettings()
{
    const BrowserPolicy policy = BrowserPolicy::read();
    EngineSettings settings;
    settings.certificateExceptions = policy.allowsCertificateExceptions();
    settings.downloads = policy.allowsDownloads();
    settings.singleSignOnHosts = policy.singleSignOnHosts();
    settings.downloadFolder = BrowserSettings::downloadFolder();
    settings.programName = AppIdentity::title();
    return settings;
}

BrowserEngine *loadEngine()
{
    static BrowserEngine *engine = nullptr;
    if (engine)
        return engine;
    BrowserPane::prepareProcess();
    shareOpenGLContexts();

    // QUORVIL_ENGINE_PLUGIN names the engine module to use instead of the
    // installed one; tests that must not start an engine point it nowhere.
    const QString chosen = qEnvironmentVariable("QUORVIL_ENGINE_PLUGIN");
    const QStringList candidates = !chosen.isEmpty()
        ? QStringList{chosen}
        : QStringList{
            QDir(QCoreApplication::applicationDirPath())
                .filePath(QStringLiteral(QUORVIL_ENGINE_RELATIVE_PATH)),
            QStringLiteral(QUORVIL_ENGINE_BUILD_PATH),
        };
    QStringList errors;
    for (const QString &path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        engine = qobject_cast<BrowserEngine *>(loader.instance());
        if (engine) {
            engine->setSettingsSource(currentEngineSettings);
            return engine;
        }
        errors.append(loader.errorString());
    }
    s_engineError = errors.isEmpty()
        ? QStringLiteral("找不到浏览器引擎模块：%1").arg(candidates.join(QStringLiteral("、")))
        : errors.join(QLatin1Char('\n'));
    return nullptr;
}

} // namespace

BrowserPane::BrowserPane(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

BrowserPane::~BrowserPane() = default;

void BrowserPane::prepareProcess()
{
    if (::geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
    }
}

void BrowserPane::GoHome()
{
    emit homeRequested();
    if (!startEngine())
        return;
    const HomePage home = HomePage::fromSettings();
    if (home.isUsable())
        m_view->load(home.url());
    else
        m_view->showHtml(home.errorPageHtml());
}

QUrl BrowserPane::url() const
{
    return m_view ? m_view->url() : QUrl();
}

bool BrowserPane::startEngine()
{
    if (m_view)
        return true;
    BrowserEngine *engine = loadEngine();
    if (!engine) {
        // Without its engine the pane stays an empty page that says why.
        if (!m_engineError) {
            m_engineError = new QLabel(this);
            m_engineError->setWordWrap(true);
            m_engineError->setAlignment(Qt::AlignCenter);
            layout()->addWidget(m_engineError);
        }
        m_engineError->setText(QStringLiteral("无法启动浏览器引擎。\n%1").arg(s_engineError));
        return false;
    }
    delete m_engineError;
    m_engineError = nullptr;

    EngineView::Handlers handlers;
    handlers.loadFinished = [this](bool ok) { emit loadFinished(ok); };
    m_view = engine->createView(this, std::move(handlers));
    layout()->addWidget(m_view->widget());
    return true;
}
