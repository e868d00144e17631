#pragma once
// The changing state behind an onboarding: the page shown and the permission rows as they stand.
// The app's probe reads the rows from the system when the model is made, whenever the application
// becomes active again (back from granting access elsewhere) and when a permission action asks.
#include <functional>
#include <vector>

#include <QObject>

#include "Kit/core/TandrelOnboardingPermission.h"

namespace corvane {

class TandrelOnboardingModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
public:
    static constexpr int pageCount = 3;
    using Probe = std::function<std::vector<TandrelOnboardingPermission>()>;

    // Calls the probe at once, then on every activation of the application.
    explicit TandrelOnboardingModel(Probe probe, QObject* parent = nullptr);
    // A fixed model: the page clamped into the pages, no probe, activation changes nothing.
    TandrelOnboardingModel(int page, std::vector<TandrelOnboardingPermission> permissions, QObject* parent = nullptr);

    int page() const { return page_; }
    void setPage(int page);
    const std::vector<TandrelOnboardingPermission>& permissions() const { return permissions_; }
    void setPermissions(std::vector<TandrelOnboardingPermission> permissions);
    // Rows still waiting for the person's action.
    int pendingCount() const;

    // Reads the rows again (one change even when nothing differs); nothing without a probe.
    void refresh();
    // The same, later on the main loop: after the current work, such as asking the system.
    void scheduleRefresh();

Q_SIGNALS:
    void pageChanged();
    void permissionsChanged();

private:
    Probe probe_;
    int page_ = 0;
    std::vector<TandrelOnboardingPermission> permissions_;
};

}  // namespace corvane
