#pragma once

#include "engine/browserengine.h"

#include <QObject>
#include <QPointer>

class QWebEngineProfile;

class WebEngineBackend : public QObject, public BrowserEngine
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BrowserEngine_iid)
    Q_INTERFACES(BrowserEngine)

public:
    WebEngineBackend();
    void setSettingsSource(EngineSettingsSource source) override;
    // The settings as they are now.
    EngineSettings settings() const;
    EngineView *createView(QWidget *parent, EngineView::Handlers handlers) override;

private:
    QWebEngineProfile *profile();
    static void chooseDrawing();
    static QWebEngineProfile *createProfile();

    EngineSettingsSource m_settings;
    QPointer<QWebEngineProfile> m_profile;
};
