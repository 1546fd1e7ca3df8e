/*
 * Drives a browser window in tests much as a user would: loading a home page, clicking in the
 * page, moving the keyboard focus and finding pop-ups. The waiting helpers keep the event loop
 * running until their condition holds, and return false on timeout, so a caller must check the
 * result before it goes on.
 */
#include "pageinput.h"

#include <QApplication>
#include <QTest>
#include <QWebEngineView>

bool goHomeAndWaitFor(PaneWindow &window, const QString &home, const QString &title)
{
    window.goHome(home);
    return QTest::qWaitFor([&] { return titleOf(*window.pane) == title; }, engineTimeout);
}

bool clickAt(QWebEngineView *view, QPoint position, Qt::MouseButton button)
{
    // The renderer takes input once its widget is there and shown.
    if (!QTest::qWaitFor([view] { return view->focusProxy() && view->focusProxy()->isVisible(); },
                         engineTimeout))
        return false;
    QTest::qWait(200);
    // The click goes to the view's focus proxy, the child widget that takes the input.
    QTest::mouseClick(view->focusProxy(), button, Qt::NoModifier, position);
    return true;
}

bool focusForKeys(QWidget *window, QWidget *target)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    // setFocus takes effect at once only in an active window, hence the wait before it.
    target->setFocus();
    return QApplication::focusWidget() == target;
}

QList<QWidget *> popupWindows()
{
    QList<QWidget *> popups;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == QLatin1String("popupWindow") && window->isVisible())
            popups.append(window);
    }
    return popups;
}
