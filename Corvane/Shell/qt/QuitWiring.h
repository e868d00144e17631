#pragma once
// The ways to quit: the menus' Quit, Ctrl+Q in any window (QuitKey), closing the last window
// where no tray icon brings the app back, logging out or a plain kill, and losing the display
// (LostDisplay); each goes through the app delegate's quit preparation.
#include "Shell/qt/LostDisplay.h"
#include "Shell/qt/QuitKey.h"
#include "Shell/qt/QuitSignals.h"

class QApplication;

namespace corvane {

class AppWindows;
class CorvaneApp;
class CorvaneAppDelegate;

struct QuitWiring {
    QuitWiring(QApplication& application, CorvaneAppDelegate& delegate, CorvaneApp& corvane, AppWindows& windows);
    QuitWiring(const QuitWiring&) = delete;
    QuitWiring& operator=(const QuitWiring&) = delete;

    void requestQuit();

private:
    CorvaneAppDelegate& delegate_;
    QuitSignals quitSignals_;
    QuitKey quitKey_;
    LostDisplay lostDisplay_;
};

}  // namespace corvane
