#pragma once

#include <QObject>

class QWebEnginePage;

// The program has no permission prompt, so every request a page makes is
// refused at once instead of waiting for an answer that never comes:
// location, notifications, camera and microphone, protocol handlers and the
// file system.
class PermissionPolicy : public QObject
{
    Q_OBJECT

public:
    explicit PermissionPolicy(QWebEnginePage *page);
};
