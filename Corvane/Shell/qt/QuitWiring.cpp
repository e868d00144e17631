#include "Shell/qt/QuitWiring.h"

#include <QApplication>

#include "Shell/qt/AppWindows.h"
#include "Shell/qt/CorvaneApp.h"
#include "Shell/qt/CorvaneAppDelegate.h"
#include "Shell/qt/TrayIcon.h"

namespace corvane {

QuitWiring::QuitWiring(QApplication& application, CorvaneAppDelegate& delegate, CorvaneApp& corvane,
                       AppWindows& windows)
    : delegate_(delegate), quitSignals_([this] { requestQuit(); }), quitKey_([this] { requestQuit(); }, nullptr),
      lostDisplay_([this] { requestQuit(); }) {
    QObject::connect(&windows, &AppWindows::quitRequested, &application, [this] { requestQuit(); });
    application.installEventFilter(&quitKey_);
    QObject::connect(&application, &QApplication::aboutToQuit, &delegate, [&delegate] { delegate.applicationWillTerminate(); });
    // Without a tray icon to come back through, closing the last window quits, as with any desktop
    // app (also where the desktop has no tray at all).
    QObject::connect(&application, &QApplication::lastWindowClosed, &application, [this, &corvane] {
        if (!corvane.menuBarShown() || !TrayIcon::available()) requestQuit();
    });
}

void QuitWiring::requestQuit() {
    if (delegate_.applicationShouldTerminate([] { QApplication::quit(); }) == CorvaneAppDelegate::TerminateReply::terminateNow)
        QApplication::quit();
}

}  // namespace corvane
