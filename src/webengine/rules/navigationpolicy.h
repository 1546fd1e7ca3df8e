#pragma once

#include <QObject>
#include <QUrl>
#include <QWebEnginePage>

// Where a page may go. Web content never opens the program's own pages (the
// built-in start page and the pages the program shows from its own text,
// such as the error page); only the program does, by announcing the
// navigation first.
class NavigationPolicy : public QObject
{
    Q_OBJECT

public:
    explicit NavigationPolicy(QWebEnginePage *page);

    // The next main-frame navigation to url is the program's own; a data:
    // url stands for any page the program shows from its own text.
    void expectProgramNavigation(const QUrl &url);

    bool accepts(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame);

    static bool isProgramScheme(const QUrl &url);

private:
    QWebEnginePage *m_page;
    QUrl m_programNavigation;
};
