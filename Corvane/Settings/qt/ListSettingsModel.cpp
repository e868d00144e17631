#include "Settings/qt/ListSettingsModel.h"

#include <QCoreApplication>
#include <QtQml>

#include "Kit/qt/StoreObject.h"
#include "Platform/DefaultsDomain.h"
#include "Settings/qt/ListSwipeSettingsModel.h"
#include "Settings/qt/MessageListSettingsModel.h"
#include "Settings/qt/MutedConversationsModel.h"

namespace corvane {

ListSettingsModel::ListSettingsModel(std::vector<StoreGroup> groups, QObject* parent)
    : QObject(parent), groups_(std::move(groups)), alive_(std::make_shared<ListSettingsModel*>(this)) {}

ListSettingsModel::~ListSettingsModel() {
    *alive_ = nullptr;
    setMailStore(nullptr);
}

void ListSettingsModel::registerTypes() {
    qmlRegisterType<MessageListSettingsModel>("Corvane.Settings", 1, 0, "MessageListSettingsModel");
    qmlRegisterType<ListSwipeSettingsModel>("Corvane.Settings", 1, 0, "ListSwipeSettingsModel");
    qmlRegisterType<MutedConversationsModel>("Corvane.Settings", 1, 0, "MutedConversationsModel");
}

void ListSettingsModel::setStore(QObject* store) {
    if (store == storeObject_) return;
    storeObject_ = store;
    auto* object = qobject_cast<StoreObject*>(store);
    setMailStore(object ? &object->store() : nullptr);
}

DefaultsDomain* ListSettingsModel::defaults() const { return store_ ? store_->environment().defaults.get() : nullptr; }

void ListSettingsModel::setMailStore(MailStore* store) {
    for (const auto& [group, token] : tokens_) store_->changed(group).disconnect(token);
    tokens_.clear();
    store_ = store;
    if (store_) {
        for (const auto group : groups_)
            tokens_.emplace_back(group, store_->changed(group).connect([this] { Q_EMIT changed(); }));
        if (auto* watched = defaults(); watched && !watchingDefaults_) {
            watchingDefaults_ = true;
            std::weak_ptr<ListSettingsModel*> weak = alive_;
            watched->observeChanges([weak](std::string_view key) {
                if (!key.starts_with("list")) return;
                // Told on the writer's turn: the model hears of it on the loop's next one, if it
                // is still there.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [weak] {
                        const auto alive = weak.lock();
                        if (alive && *alive) Q_EMIT(*alive)->changed();
                    },
                    Qt::QueuedConnection);
            });
        }
    }
    Q_EMIT changed();
}

}  // namespace corvane
