/*
 * Holds the current page and permission rows and signals their changes. Rows come from the probe
 * through refresh, which runs on activation or on request and replaces the whole list. Without a
 * probe, only setPermissions changes them.
 */
#include "Kit/qt/TandrelOnboardingModel.h"

#include <algorithm>

#include <QGuiApplication>
#include <QTimer>

namespace corvane {

TandrelOnboardingModel::TandrelOnboardingModel(Probe probe, QObject* parent) : QObject(parent), probe_(std::move(probe)) {
    if (probe_) permissions_ = probe_();
    // The cast gives null when there is no GUI application; the model then refreshes only when
    // asked.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) refresh();
        });
    }
}

// With three pages, 7 becomes 2 and -1 becomes 0. setPage stores its value as given.
TandrelOnboardingModel::TandrelOnboardingModel(int page, std::vector<TandrelOnboardingPermission> permissions,
                                               QObject* parent)
    : QObject(parent), page_(std::clamp(page, 0, pageCount - 1)), permissions_(std::move(permissions)) {}

void TandrelOnboardingModel::setPage(int page) {
    if (page == page_) return;
    page_ = page;
    Q_EMIT pageChanged();
}

void TandrelOnboardingModel::setPermissions(std::vector<TandrelOnboardingPermission> permissions) {
    permissions_ = std::move(permissions);
    Q_EMIT permissionsChanged();
}

int TandrelOnboardingModel::pendingCount() const {
    return int(std::count_if(permissions_.begin(), permissions_.end(), [](const auto& p) { return p.needsAction(); }));
}

void TandrelOnboardingModel::refresh() {
    if (probe_) setPermissions(probe_());
}

void TandrelOnboardingModel::scheduleRefresh() {
    // A zero timer fires once control returns to the event loop, and having this object as context
    // cancels it if the model is destroyed first.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

}  // namespace corvane
