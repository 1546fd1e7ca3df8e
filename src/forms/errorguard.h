#pragma once

#include "core/controlrow.h"

#include <QString>

#include <functional>

class Form;
class QObject;

// Every click and Load handler runs through runHandler(). An error that the
// handler does not trap ends it at the failing step (the steps before stay
// done), is shown in a modal message box titled with the application title,
// and the program goes on.
namespace ErrorGuard {

// Returns false when the handler ended with an error.
bool runHandler(const QString &handlerName, const std::function<void()> &handler);

// Runs handler through runHandler() at every click on the window's control,
// a clickable label or picture or a button, as the handler "<name>_Click".
void connectClick(Form *window, const ControlId &control, const std::function<void()> &handler);

template<class F>
void connectClick(F *window, const ControlId &control, void (F::*handler)())
{
    connectClick(window, control, [window, handler] { (window->*handler)(); });
}

} // namespace ErrorGuard
