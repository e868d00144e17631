#pragma once
// One Qt application for the test binary (a GUI one on the offscreen platform, so windows can be
// built), and a way to run its loop until a condition holds.
#include <chrono>
#include <functional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>

namespace corvane::test {

inline QCoreApplication& qtApp() {
    static int argc = 1;
    static char name[] = "corvane_app_shell_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);  // lives for the process
    }
    return *QCoreApplication::instance();
}

// Runs the loop until `done` or `limit` (a guard against a hang, not a timing).
inline bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    qtApp();
    QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

}  // namespace corvane::test
