/*
 * Builds the welcome window from QML on demand and owns it together with the flow behind it. Each
 * request to show records the shown flag first, then either brings a visible window forward or
 * replaces a closed one with a new window and flow. The flow becomes the window's child, so
 * deleting the window ends both.
 */
#include "Kit/qt/OnboardingWindowHost.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include "Kit/core/AppDefaults.h"
#include "Kit/qt/DefaultMailApp.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"

namespace corvane {

OnboardingWindowHost::OnboardingWindowHost(QQmlEngine& engine, DefaultMailApp& defaultMailApp,
                                           std::function<OnboardingFlow::Services()> services, QObject* parent)
    : QObject(parent), engine_(engine), defaultMailApp_(defaultMailApp), services_(std::move(services)) {}

OnboardingWindowHost::~OnboardingWindowHost() {
    delete window_;
}

bool OnboardingWindowHost::firstRun() const {
    // A flag with no stored value counts as not shown.
    return !services_().defaults->boolean(AppDefaults::onboardingShownKey).value_or(false);
}

void OnboardingWindowHost::show() {
    auto services = services_();
    if (auto written = services.defaults->set(AppDefaults::onboardingShownKey, true); !written) {
        Logger("app").error("couldn't record the welcome window: " + written.error());
    }
    if (window_ && window_->isVisible()) {
        window_->raise();
        window_->requestActivate();
        return;
    }
    // A closed window is hidden but may still exist; deleting it takes its old flow along, and
    // deleting null does nothing.
    delete window_;
    auto* flow = new OnboardingFlow(std::move(services));
    QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/corvane/qml/OnboardingWindow.qml")));
    auto* window = qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
        {{"flow", QVariant::fromValue(flow)}, {"defaultMailApp", QVariant::fromValue<QObject*>(&defaultMailApp_)}}));
    if (!window) {
        Logger("app").error("couldn't build the welcome window: " + component.errorString().toStdString());
        delete flow;
        return;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // The flow has no parent until the window exists, which is why the failure path above deletes
    // it by hand.
    flow->setParent(window);
    connect(flow, &OnboardingFlow::finished, window, &QQuickWindow::close);
    window_ = window;
    flow_ = flow;
    window->show();
    window->raise();
    window->requestActivate();
}

}  // namespace corvane
