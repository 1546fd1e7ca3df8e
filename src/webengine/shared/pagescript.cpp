/*
 * Wraps JavaScript source in a script object and adds it to one page's collection, not the
 * profile's.
 */
#include "pagescript.h"

#include <QString>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

void addPageScript(QWebEnginePage *page, const QString &name, const char *source, bool onSubFrames)
{
    QWebEngineScript script;
    script.setName(name);
    // Each byte becomes one character, so UTF-8 text beyond ASCII would arrive garbled.
    script.setSourceCode(QString::fromLatin1(source));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(onSubFrames);
    page->scripts().insert(script);
}
