#include "application.h"

#include "core/appidentity.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <unistd.h>

namespace Application {

void prepareProcess()
{
    // The engine's sandbox cannot start as root; everyone else keeps it.
    if (::geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
    }
}

void installLocale(QApplication &app)
{
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(chinese);
    app.setApplicationName(QStringLiteral("quorvil"));
    app.setApplicationVersion(AppIdentity::versionText());
    app.setDesktopFileName(QStringLiteral("quorvil"));
    app.setWindowIcon(AppIdentity::icon());

    // The user-interface font of a Simplified Chinese desktop: a CJK face that
    // also carries Latin, so no text needs a fallback font.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                      QStringLiteral("WenQuanYi Micro Hei"), font.family()});
    QApplication::setFont(font);

    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalog : {"qtbase", "qtwebengine"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(chinese, QString::fromLatin1(catalog), QStringLiteral("_"), dir))
            app.installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace Application
