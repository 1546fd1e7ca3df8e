#pragma once

#include <QString>

#include <functional>

// Every click and Load handler runs through runHandler(). An error that the
// handler does not trap ends it at the failing step (the steps before stay
// done), is shown in a modal message box titled with the application title,
// and the program goes on.
namespace ErrorGuard {

// Returns false when the handler ended with an error.
bool runHandler(const QString &handlerName, const std::function<void()> &handler);

} // namespace ErrorGuard
