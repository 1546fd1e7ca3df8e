#pragma once

#include "engine/enginesettings.h"
#include "engine/engineview.h"

#include <QWebEngineView>

#include <memory>
#include <optional>

class FindBar;
class ViewFrame;
class HungPageWatchdog;
class QWebEngineProfile;
class WebPage;

class WebEngineView : public QWebEngineView, public EngineView
{
    Q_OBJECT

public:
    WebEngineView(QWebEngineProfile *profile, EngineSettingsSource settings, QWidget *parent,
                  Handlers handlers);
    ~WebEngineView() override;

    QWidget *widget() override;
    ViewFrame *frame() const { return m_frame; }
    void load(const QUrl &url) override;
    void showHtml(const QString &html) override;
    QUrl url() const override { return QWebEngineView::url(); }

private:
    // Where the pane is sent: a URL, or a page of the program's own text.
    struct Destination
    {
        QUrl url;
        QString html;
    };

    void goTo(Destination destination);
    void goToPending();
    void showDownloadNotice(const QString &fileName);
    // Made at the first search: its widgets cost the first page a few
    // milliseconds, and most pages are never searched.
    FindBar *findBar();

    ViewFrame *m_frame;
    Handlers m_handlers;
    WebPage *m_page = nullptr;
    std::unique_ptr<HungPageWatchdog> m_watchdog;
    std::optional<Destination> m_pending;
    FindBar *m_find = nullptr;
};
