#pragma once

#include <QString>

#include <stdexcept>

// A run-time error raised by a control or a platform operation. No handler
// traps it; the error guard ends the handler at the failing step and tells
// the user.
class RuntimeError : public std::runtime_error
{
public:
    explicit RuntimeError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }

    QString message() const { return m_message; }

private:
    QString m_message;
};
