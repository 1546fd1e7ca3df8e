#pragma once

#include <QString>

// Sets the browser component's HomePage in the user's browser.ini, or with
// nullptr removes the key, so that Home opens the built-in start page.
void setHomePage(const QString *value);
void setHomePage(const QString &value);
