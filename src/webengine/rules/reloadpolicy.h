#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QMessageBox;
class QWebEnginePage;
class QWidget;

// What the user's reload (F5, Ctrl+R, the context menu) does. A page that a
// form sent by POST asks first whether to send the form again, modal to its
// window, with "取消" the default: the engine itself would send it again
// without a word. A page of the program's own that stands for another (the
// notice of a renderer that died) reloads the page it stands for.
class ReloadPolicy : public QObject
{
    Q_OBJECT

public:
    ReloadPolicy(QWebEnginePage *page, QWidget *view);

    // The page's main-frame request, as it goes out.
    void mainFrameRequested(const QUrl &url, const QByteArray &method);
    // The page shown next stands for url, which a reload of it loads instead.
    void standFor(const QUrl &url);

    // Reloads as the user asked, through reload, or asks first, or loads the
    // page the shown page stands for.
    void reload(const std::function<void()> &reload);

private:
    QMessageBox *ask();

    QWebEnginePage *m_page;
    QWidget *m_view;
    QUrl m_requested;
    bool m_requestedByPost = false;
    bool m_posted = false;
    QUrl m_standsFor;
    QUrl m_standIn;
    bool m_awaitingStandIn = false;
    QPointer<QMessageBox> m_question;
};
