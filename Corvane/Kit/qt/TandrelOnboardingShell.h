#pragma once
// The frame of a paged onboarding as its view binds to it: the page shown, the footer's Back and
// Continue-or-finish buttons with their prominence, the page dots' label, which arrow keys do
// something, and where an incoming page slides in from. Buttons and keys all go through
// perform(); the caller owns the page and may also set it directly.
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "Kit/core/TandrelOnboardingPager.h"

namespace corvane {

class TandrelOnboardingShell : public QObject {
    Q_OBJECT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(QString finishTitle READ finishTitle WRITE setFinishTitle NOTIFY changed)
    Q_PROPERTY(bool continueIsPrimary READ continueIsPrimary WRITE setContinueIsPrimary NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(bool backShown READ backShown NOTIFY pageChanged)
    Q_PROPERTY(QString mainTitle READ mainTitle NOTIFY changed)
    Q_PROPERTY(bool mainIsPrimary READ mainIsPrimary NOTIFY changed)
    Q_PROPERTY(QString pageLabel READ pageLabel NOTIFY pageChanged)
    Q_PROPERTY(bool leftArrowEnabled READ leftArrowEnabled NOTIFY pageChanged)
    Q_PROPERTY(bool rightArrowEnabled READ rightArrowEnabled NOTIFY pageChanged)
    Q_PROPERTY(double insertionOffset READ insertionOffset NOTIFY changed)
    // spring (bool), durationMs, responseMs, dampingFraction.
    Q_PROPERTY(QVariantMap pageAnimation READ pageAnimation NOTIFY changed)
public:
    TandrelOnboardingShell(int pageCount, QString finishTitle, QObject* parent = nullptr);

    // The page shown: the caller's page clamped into the pages.
    int page() const { return pager().page; }
    void setPage(int page);
    int pageCount() const { return pageCount_; }
    const QString& finishTitle() const { return finishTitle_; }
    void setFinishTitle(const QString& title);
    bool continueIsPrimary() const { return continueIsPrimary_; }
    void setContinueIsPrimary(bool primary);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool on);
    // Set when Escape has its own meaning; without it Escape finishes.
    void setHandlesDismiss(bool handles) { handlesDismiss_ = handles; }

    bool backShown() const { return !pager().isFirst(); }
    // "Continue", or the finishing title on the last page.
    QString mainTitle() const;
    // The finishing button always is; Continue only when the caller says so.
    bool mainIsPrimary() const { return pager().isLast() || continueIsPrimary_; }
    QString pageLabel() const;
    bool leftArrowEnabled() const { return pager().action(TandrelOnboardingPager::Key::leftArrow) != Action::none; }
    bool rightArrowEnabled() const { return pager().action(TandrelOnboardingPager::Key::rightArrow) != Action::none; }
    TandrelOnboardingPager::Direction direction() const { return direction_; }
    double insertionOffset() const;
    QVariantMap pageAnimation() const;

    // "back", "next", "finish", "dismiss"; anything else does nothing.
    Q_INVOKABLE void perform(const QString& action);
    // The footer's main button: finishes on the last page, else goes on.
    Q_INVOKABLE void pressMain();
    // "left", "right", "escape": what the key means on this page.
    Q_INVOKABLE void pressKey(const QString& key);

Q_SIGNALS:
    void pageChanged();
    void changed();
    void finished();
    void dismissed();

private:
    using Action = TandrelOnboardingPager::Action;
    TandrelOnboardingPager pager() const { return TandrelOnboardingPager(pageCount_, page_); }
    void perform(Action action);

    int pageCount_;
    int page_ = 0;
    QString finishTitle_;
    bool continueIsPrimary_ = true;
    bool reduceMotion_ = false;
    bool handlesDismiss_ = false;
    TandrelOnboardingPager::Direction direction_ = TandrelOnboardingPager::Direction::forward;
};

}  // namespace corvane
