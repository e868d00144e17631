#pragma once
// Arrow and Escape keys for onboarding pages an app draws itself: installed on the onboarding
// window, it turns Left, Right and Escape into back, next and dismiss, but only while the window
// is the active one with no modal window over it, with no modifier held, and when the focused
// control doesn't use the key itself (text fields keep all three, lists, sliders, spin boxes,
// combo boxes and tab bars keep the arrows). Return is left to the default button.
#include <functional>

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include "Kit/core/TandrelOnboardingPager.h"

namespace corvane {

class TandrelOnboardingKeyMonitor : public QObject {
    Q_OBJECT
public:
    using Perform = std::function<void(TandrelOnboardingPager::Action)>;

    TandrelOnboardingKeyMonitor(QQuickWindow* window, Perform perform, QObject* parent = nullptr);
    ~TandrelOnboardingKeyMonitor() override;

    // Updated on every page change; the monitor stays installed.
    void update(int page, int pageCount, bool isEnabled = true, bool escapeDismisses = true);

    // Whether the monitor took the event (and performed its action).
    bool handle(QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWindow> window_;
    Perform perform_;
    TandrelOnboardingPager pager_{1, 0};
    bool isEnabled_ = true;
    bool escapeDismisses_ = true;
};

}  // namespace corvane
