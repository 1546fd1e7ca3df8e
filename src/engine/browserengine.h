#pragma once

#include "enginesettings.h"
#include "engineview.h"

#include <QtPlugin>

// The browser engine, loaded as a plugin on the first Home so that a program
// that never goes home never maps the engine's libraries.
class BrowserEngine
{
public:
    virtual ~BrowserEngine() = default;

    // Where the engine reads the settings it needs, before its first view.
    virtual void setSettingsSource(EngineSettingsSource source) = 0;
    virtual EngineView *createView(QWidget *parent, EngineView::Handlers handlers) = 0;
};

#define BrowserEngine_iid "org.quorvil.BrowserEngine/1.1"
Q_DECLARE_INTERFACE(BrowserEngine, BrowserEngine_iid)
