#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// One engine-backed view, as the browser pane sees it. widget() is what the
// pane shows, and owns the view: deleting it deletes the view.
class EngineView
{
public:
    struct Handlers
    {
        std::function<void(bool ok)> loadFinished;
    };

    virtual ~EngineView() = default;

    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void showHtml(const QString &html) = 0;
    virtual QUrl url() const = 0;
};
