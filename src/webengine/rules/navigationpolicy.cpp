/*
 * Decides for each navigation whether the page may go there. A navigation the program announced
 * passes first; then frames of local pages are judged by folder, ordinary addresses pass, and qrc:
 * and data: addresses are held to stricter rules.
 */
#include "navigationpolicy.h"

#include "localfilepolicy.h"

NavigationPolicy::NavigationPolicy(QWebEnginePage *page)
    : QObject(page)
    , m_page(page)
{ }

bool NavigationPolicy::isProgramScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String("qrc") || url.scheme() == QLatin1String("data");
}

void NavigationPolicy::expectProgramNavigation(const QUrl &url)
{
    m_programNavigation = url;
}

bool NavigationPolicy::accepts(const QUrl &url, QWebEnginePage::NavigationType type,
                               bool isMainFrame)
{
    if (isMainFrame && !m_programNavigation.isEmpty()
        && (url == m_programNavigation
            || (m_programNavigation.scheme() == QLatin1String("data")
                && url.scheme() == QLatin1String("data")))) {
        // An announcement serves once, so a later request for the same address is judged by the
        // rules below. A navigation that does not match leaves it waiting.
        m_programNavigation.clear();
        return true;
    }
    const QUrl current = m_page->url();
    if (!isMainFrame && url.isLocalFile() && current.isLocalFile())
        return LocalFilePolicy::allowsFrame(current, url);
    if (!isProgramScheme(url))
        return true;
    // Going back to a program page, or reloading it, returns to what the
    // program itself showed; and the start page may frame its own parts.
    if (isMainFrame)
        return type == QWebEnginePage::NavigationTypeBackForward
            || type == QWebEnginePage::NavigationTypeReload;
    // Only frames get here: qrc: inside a qrc: page passes, while a data: frame is refused in any
    // page.
    return url.scheme() == QLatin1String("qrc") && current.scheme() == QLatin1String("qrc");
}
