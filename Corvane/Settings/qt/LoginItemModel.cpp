#include "Settings/qt/LoginItemModel.h"

namespace corvane {

LoginItemModel::LoginItemModel(std::filesystem::path executable, std::filesystem::path configHome,
                               LoginItem::Entry entry, QObject* parent)
    : QObject(parent), item_(std::move(executable), std::move(configHome), entry), status_(item_.status()) {}

QString LoginItemModel::statusNote() const {
    if (status_ != LoginItem::Status::disabledByUser) return {};
    return QStringLiteral("Turned off in your desktop's startup applications settings. Turn it on there to start it "
                          "at login.");
}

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
