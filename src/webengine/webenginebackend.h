/*
 * Declares a Qt plugin that makes engine views and holds a profile pointer that turns null when
 * the profile object is destroyed.
 */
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
    EngineView *createView(QWidget *parent, EngineView::Handlers handlers) override;

private:
    QWebEngineProfile *profile();
    static QWebEngineProfile *createProfile();

    QPointer<QWebEngineProfile> m_profile;
};
