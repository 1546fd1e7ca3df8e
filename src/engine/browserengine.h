#pragma once

#include "engineview.h"

#include <QtPlugin>

// The browser engine, loaded as a plugin on the first Home so that a program
// that never goes home never maps the engine's libraries.
class BrowserEngine
{
public:
    virtual ~BrowserEngine() = default;

    virtual EngineView *createView(QWidget *parent, EngineView::Handlers handlers) = 0;
};

#define BrowserEngine_iid "org.quorvil.BrowserEngine/1.0"
Q_DECLARE_INTERFACE(BrowserEngine, BrowserEngine_iid)
