#pragma once

class QApplication;

// Process-wide set-up that must happen around the QApplication: the engine's
// environment before it exists, locale and translations after.
namespace Application {

// Call before the QApplication is constructed.
void prepareProcess();

// Call once the QApplication exists.
void installLocale(QApplication &app);

} // namespace Application
