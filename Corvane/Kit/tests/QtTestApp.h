#pragma once
// One Qt application for the test binary (a GUI one on the offscreen platform, so windows can be
// built), and a way to run its loop until a condition holds. As under the view-test rig, a QML
// warning about the app's own views fails the running test: the windows a test builds in its own
// process are held to the same rule as the app's.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QString>

#include "viewtest/OwnViewWarnings.h"

namespace corvane::test {

// Qt's handler before ours: messages are still printed as before.
inline QtMessageHandler qtTestPreviousMessageHandler = nullptr;

inline void failOnOwnViewWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (qtTestPreviousMessageHandler) qtTestPreviousMessageHandler(type, context, message);
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    const std::string text = message.toStdString();
    if (viewtest::isOwnViewWarning(text, viewtest::projectViewSources()))
        ADD_FAILURE() << "QML warning from the app's own views: " << text;
}

inline QCoreApplication& qtApp() {
    static int argc = 1;
    static char name[] = "corvane_app_shell_tests";
    static char* argv[] = {name, nullptr};
    static std::once_flag handlerInstalled;
    std::call_once(handlerInstalled, [] { qtTestPreviousMessageHandler = qInstallMessageHandler(failOnOwnViewWarning); });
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
