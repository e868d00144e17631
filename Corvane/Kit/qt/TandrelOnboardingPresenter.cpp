#include "Kit/qt/TandrelOnboardingPresenter.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"

namespace corvane {

TandrelOnboardingPresenter::TandrelOnboardingPresenter(QQmlEngine& engine,
                                                       std::shared_ptr<DefaultsDomain> defaults,
                                                       std::string defaultsKey, QString title, QSize size,
                                                       MakeView makeView, QObject* parent)
    : QObject(parent),
      engine_(engine),
      defaults_(std::move(defaults)),
      defaultsKey_(std::move(defaultsKey)),
      title_(std::move(title)),
      size_(size),
      makeView_(std::move(makeView)) {}

TandrelOnboardingPresenter::~TandrelOnboardingPresenter() {
    // Its destructor's hiding must not reach this half-destroyed presenter.
    if (window_) window_->disconnect(this);
    delete window_;
}

bool TandrelOnboardingPresenter::hasBeenShown() const {
    return defaults_->boolean(defaultsKey_).value_or(false);
}

void TandrelOnboardingPresenter::presentIfNeeded(double seconds) {
    if (hasBeenShown()) return;
    QTimer::singleShot(int(seconds * 1000), this, &TandrelOnboardingPresenter::showIfNeeded);
}

void TandrelOnboardingPresenter::showIfNeeded() {
    if (!hasBeenShown()) present();
}

void TandrelOnboardingPresenter::present() {
    if (auto written = defaults_->set(defaultsKey_, true); !written) {
        Logger("app").error("couldn't record the onboarding window: " + written.error());
    }
    if (window_) {
        window_->show();
        window_->raise();
        window_->requestActivate();
        return;
    }
    QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/corvane/qml/TandrelOnboardingWindow.qml")));
    auto* window = qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
        {{"title", title_}, {"contentWidth", size_.width()}, {"contentHeight", size_.height()}}));
    if (!window) {
        Logger("app").error("couldn't build the onboarding window: " + component.errorString().toStdString());
        return;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    QPointer<QQuickWindow> weak(window);
    // Closing asks the window, as its close button does.
    QObject* view = makeView_([weak] {
        if (weak) weak->close();
    });
    if (view) view->setParent(window);
    window->setProperty("view", QVariant::fromValue(view));
    // A closed window lets go of its whole view tree; the next presentation builds a new one. The
    // window's destructor says it is hidden once more, when it is a QQuickWindow no longer: the
    // connection ends at the first hiding, so nothing looks at the window while it is destroyed.
    auto hidden = std::make_shared<QMetaObject::Connection>();
    *hidden = connect(window, &QQuickWindow::visibleChanged, this, [this, window, hidden](bool visible) {
        if (visible) return;
        disconnect(*hidden);
        window_ = nullptr;
        window->deleteLater();
    });
    window_ = window;
    window->show();
    window->raise();
    window->requestActivate();
}

}  // namespace corvane
