#pragma once

#include "enginepane.h"

#include <QList>
#include <QPoint>

class QWebEngineView;

constexpr int engineTimeout = 30000;

// Points Home at home, clicks it and waits until the page has the title.
[[nodiscard]] bool goHomeAndWaitFor(PaneWindow &window, const QString &home, const QString &title);

// Clicks the page at position as a user does, so that what the click runs
// counts as the user's own; false when the page never took input.
[[nodiscard]] bool clickAt(QWebEngineView *view, QPoint position,
                           Qt::MouseButton button = Qt::LeftButton);

// Keys reach the window that is active, and a dialog may have taken that:
// activates window and gives target the focus; false when it could not.
[[nodiscard]] bool focusForKeys(QWidget *window, QWidget *target);

// The pop-up windows that are open.
QList<QWidget *> popupWindows();
