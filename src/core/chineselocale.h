#pragma once

class QApplication;

// The Simplified Chinese locale of every program of the browser: the default
// locale, a CJK user-interface font and Qt's own Chinese translations.
void installChineseLocale(QApplication &app);
