#pragma once

#include <QObject>

class QWebEngineView;
class ViewBubble;

// Where the link under the mouse goes, in a bubble at the view's lower left.
// It goes at every navigation: the mouse that has not moved is over another
// page then.
class LinkStatus : public QObject
{
    Q_OBJECT

public:
    explicit LinkStatus(QWebEngineView *view);

    // An address as the user reads it: escapes decoded where they stand
    // for what they show, while characters that are invisible or turn the
    // text around (a right-to-left override that shows "exe.pdf" for
    // "fdp.exe") stay percent-encoded.
    static QString displayed(const QString &url);

private:
    void handleLinkHovered(const QString &url);

    ViewBubble *m_bubble;
};
