#include "Settings/qt/BackgroundHelperRowModel.h"

#include "Accounts/HelperIdentity.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"
#include "Settings/qt/LoginItemModel.h"
#include "Support/LinuxWording.h"

namespace corvane {

BackgroundHelperRowModel::BackgroundHelperRowModel(std::shared_ptr<DefaultsDomain> defaults, LoginItemModel& item,
                                                   Hooks hooks, QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)), item_(item), hooks_(std::move(hooks)) {
    connect(&item_, &LoginItemModel::changed, this, &BackgroundHelperRowModel::changed);
}

bool BackgroundHelperRowModel::on() const {
    return defaults_->boolean(HelperIdentity::enabledKey).value_or(false) && item_.isEnabled();
}

QString BackgroundHelperRowModel::error() const { return item_.error(); }

QString BackgroundHelperRowModel::title() const {
    return QString::fromStdString(LinuxWording::localized("Send scheduled mail even when Corvane is closed"));
}

QString BackgroundHelperRowModel::note() const {
    return QString::fromStdString(
        LinuxWording::localized("Also brings back snoozed mail and follow-up reminders. Your Mac still has to be awake."));
}

void BackgroundHelperRowModel::setOn(bool on) {
    if (auto stored = defaults_->set(HelperIdentity::enabledKey, on); !stored) Logger("settings").error(stored.error());
    item_.setEnabled(on);
    if (on && !item_.error().isEmpty()) {
        (void)defaults_->set(HelperIdentity::enabledKey, false);
    } else if (on && item_.isEnabled() && hooks_.startHelper && !hooks_.startHelper()) {
        Logger("settings").error("the background helper did not start");
    }
    Q_EMIT changed();
}

void BackgroundHelperRowModel::shown() {
    item_.refresh();
    if (hooks_.reconcile) hooks_.reconcile();
    item_.refresh();
    Q_EMIT changed();
}

}  // namespace corvane
