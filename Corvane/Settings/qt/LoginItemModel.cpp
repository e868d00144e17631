#include "Settings/qt/LoginItemModel.h"

namespace corvane {

LoginItemModel::LoginItemModel(std::filesystem::path helperExecutable, std::filesystem::path configHome, QObject* parent)
    : QObject(parent), item_(std::move(helperExecutable), std::move(configHome)), status_(item_.status()) {}

void LoginItemModel::setEnabled(bool enabled) {
    error_.clear();
    if (enabled) {
        if (auto registered = item_.registerItem(); !registered) error_ = QString::fromStdString(registered.error());
    } else if (auto removed = item_.unregisterItem(); !removed) {
        error_ = QString::fromStdString(removed.error());
    }
    status_ = item_.status();
    Q_EMIT changed();
}

void LoginItemModel::refresh() {
    const auto status = item_.status();
    if (status == status_) return;
    status_ = status;
    Q_EMIT changed();
}

}  // namespace corvane
