#pragma once

#include "engineview.h"

#include <QWebEngineView>

class QWebEngineProfile;

class WebEngineView : public QWebEngineView, public EngineView
{
    Q_OBJECT

public:
    WebEngineView(QWebEngineProfile *profile, QWidget *parent, Handlers handlers);

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { QWebEngineView::load(url); }
    void showHtml(const QString &html) override;
    QUrl url() const override { return QWebEngineView::url(); }

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

private:
    Handlers m_handlers;
};
