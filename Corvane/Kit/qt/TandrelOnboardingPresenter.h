#pragma once
// Puts an onboarding view in a window of its own and shows it once per person: a flag in the
// defaults, under the app's key, records that the window was presented (not that it was
// finished). Presenting again while it is open brings it forward; after it closed, a fresh
// window with a freshly made view. The view is made by `makeView`, which gets the close callback
// to hand on as the view's finish.
#include <functional>
#include <memory>
#include <string>

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QQmlEngine;
class QQuickWindow;

namespace corvane {

class DefaultsDomain;

class TandrelOnboardingPresenter : public QObject {
    Q_OBJECT
public:
    // The view object the window's TandrelOnboardingView binds to; parented to the window.
    using MakeView = std::function<QObject*(std::function<void()> close)>;

    TandrelOnboardingPresenter(QQmlEngine& engine, std::shared_ptr<DefaultsDomain> defaults,
                               std::string defaultsKey, QString title, QSize size, MakeView makeView,
                               QObject* parent = nullptr);
    ~TandrelOnboardingPresenter() override;

    bool hasBeenShown() const;
    // Unless already shown: shows it after `seconds` on the main loop, checking the flag again then.
    void presentIfNeeded(double seconds);
    void showIfNeeded();
    // Shows the window whatever the flag says, and sets it.
    void present();
    QQuickWindow* window() const { return window_; }

private:
    QQmlEngine& engine_;
    std::shared_ptr<DefaultsDomain> defaults_;
    std::string defaultsKey_;
    QString title_;
    QSize size_;
    MakeView makeView_;
    QPointer<QQuickWindow> window_;
};

}  // namespace corvane
