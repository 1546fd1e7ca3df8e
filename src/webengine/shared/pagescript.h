#pragma once

class QString;
class QWebEnginePage;

// A script of the browser's own, run in the page's main world as each
// document of the page is made, before the page's own scripts; in its
// frames too where onSubFrames says so.
void addPageScript(QWebEnginePage *page, const QString &name, const char *source, bool onSubFrames);
