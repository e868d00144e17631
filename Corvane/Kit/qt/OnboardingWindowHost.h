#pragma once
// The welcome window: opened by the main window on first run and from the Help menu. Opening it
// records that it was shown; a window already open comes forward instead of a second one, and a
// window opened again after closing starts a new flow.
#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include "Kit/qt/OnboardingFlow.h"

class QQmlEngine;

namespace corvane {

class DefaultMailApp;

class OnboardingWindowHost : public QObject {
    Q_OBJECT
public:
    static constexpr const char* title = "Welcome to Corvane";

    // `defaultMailApp` answers the privacy page's default-app row; it outlives the host.
    OnboardingWindowHost(QQmlEngine& engine, DefaultMailApp& defaultMailApp,
                         std::function<OnboardingFlow::Services()> services, QObject* parent = nullptr);
    ~OnboardingWindowHost() override;

    // True when the welcome window has never been shown.
    bool firstRun() const;
    Q_INVOKABLE void show();
    QQuickWindow* window() const { return window_; }
    OnboardingFlow* flow() const { return flow_; }

private:
    QQmlEngine& engine_;
    DefaultMailApp& defaultMailApp_;
    std::function<OnboardingFlow::Services()> services_;
    QPointer<QQuickWindow> window_;
    QPointer<OnboardingFlow> flow_;
};

}  // namespace corvane
