/*
 * Sets both attributes on the page's settings, since the built-in viewer needs plugins enabled as
 * well.
 */
#include "pdfviewer.h"

#include <QWebEnginePage>
#include <QWebEngineSettings>

void PdfViewer::enable(QWebEnginePage *page)
{
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
}
