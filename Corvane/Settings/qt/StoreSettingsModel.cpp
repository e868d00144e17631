#include "Settings/qt/StoreSettingsModel.h"

#include "Kit/qt/StoreObject.h"

namespace corvane {

StoreSettingsModel::StoreSettingsModel(std::vector<StoreGroup> groups, bool profiles, QObject* parent)
    : QObject(parent), watch_(std::move(groups), profiles, [this] { Q_EMIT changed(); }) {}

void StoreSettingsModel::setStore(QObject* store) {
    if (store == storeObject_) return;
    storeObject_ = store;
    auto* object = qobject_cast<StoreObject*>(store);
    setMailStore(object ? &object->store() : nullptr);
}

void StoreSettingsModel::setMailStore(MailStore* store) {
    if (!watch_.follow(store)) return;
    if (store) storeAttached(*store);
    Q_EMIT changed();
}

}  // namespace corvane
