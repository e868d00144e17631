/*
 * Keeps one pending request and announces each change to it: open() turns raw names into values,
 * requestPlace() stamps a fresh id, and both end in setRequest().
 */
#include "Kit/qt/SettingsRouter.h"

namespace corvane {

SettingsRouter& SettingsRouter::shared() {
    static auto* router = new SettingsRouter;
    return *router;
}

void SettingsRouter::setRequest(std::optional<Request> request) {
    // Clearing an already empty request announces nothing.
    if (request_ == request) return;
    request_ = std::move(request);
    Q_EMIT requestChanged();
}

void SettingsRouter::requestPlace(SettingsPane pane, std::optional<SettingID> setting) {
    setRequest(Request{QUuid::createUuid(), pane, setting});
}

void SettingsRouter::open(const QString& pane, const QString& setting) {
    const auto target = SettingsPanes::fromRawValue(pane.toStdString());
    if (!target) return;
    requestPlace(*target, SettingIDs::fromRawValue(setting.toStdString()));
}

}  // namespace corvane
