#include "Settings/qt/ListSettingsModel.h"

#include <QCoreApplication>
#include <QtQml>

#include "Platform/DefaultsDomain.h"
#include "Settings/qt/ListSwipeSettingsModel.h"
#include "Settings/qt/MessageListSettingsModel.h"
#include "Settings/qt/MutedConversationsModel.h"

namespace corvane {

ListSettingsModel::ListSettingsModel(std::vector<StoreGroup> groups, QObject* parent)
    : StoreSettingsModel(std::move(groups), false, parent), alive_(std::make_shared<ListSettingsModel*>(this)) {}

ListSettingsModel::~ListSettingsModel() { *alive_ = nullptr; }

void ListSettingsModel::registerTypes() {
    qmlRegisterType<MessageListSettingsModel>("Corvane.Settings", 1, 0, "MessageListSettingsModel");
    qmlRegisterType<ListSwipeSettingsModel>("Corvane.Settings", 1, 0, "ListSwipeSettingsModel");
    qmlRegisterType<MutedConversationsModel>("Corvane.Settings", 1, 0, "MutedConversationsModel");
}

DefaultsDomain* ListSettingsModel::defaults() const {
    MailStore* store = mailStore();
    return store ? store->environment().defaults.get() : nullptr;
}

void ListSettingsModel::storeAttached(MailStore& store) {
    DefaultsDomain* watched = store.environment().defaults.get();
    if (!watched || watchingDefaults_) return;
    watchingDefaults_ = true;
    std::weak_ptr<ListSettingsModel*> weak = alive_;
    watched->observeChanges([weak](std::string_view key) {
        if (!key.starts_with("list")) return;
        // Told on the writer's turn: the model hears of it on the loop's next one, if it is
        // still there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak] {
                const auto alive = weak.lock();
                if (alive && *alive) Q_EMIT(*alive)->changed();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace corvane
