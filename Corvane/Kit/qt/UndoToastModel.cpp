/*
 * Holds no copy of the toast: each getter reads the store's current one when asked. A single
 * connection to the store's requests group turns a change there into `changed`, on which QML reads
 * them again. setStore takes the object QML hands over and leaves the connecting to setMailStore.
 */
#include "Kit/qt/UndoToastModel.h"

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "Support/LinuxWording.h"

namespace corvane {

UndoToastModel::UndoToastModel(QObject* parent) : QObject(parent) {}

UndoToastModel::~UndoToastModel() { disconnectStore(); }

QObject* UndoToastModel::store() const { return storeObject_; }

void UndoToastModel::setStore(QObject* object) {
    if (object == storeObject_) return;
    storeObject_ = qobject_cast<StoreObject*>(object);
    setMailStore(storeObject_ ? &storeObject_->store() : nullptr);
    Q_EMIT storeChanged();
}

void UndoToastModel::setMailStore(MailStore* store) {
    // The old connection goes first, while store_ still names the store that gave out the token.
    disconnectStore();
    store_ = store;
    if (store_) token_ = store_->changed(StoreGroup::requests).connect([this] { follow(); });
    // A new store, or none, can change what every getter returns without the store reporting
    // anything, so it is told here.
    follow();
}

void UndoToastModel::disconnectStore() {
    if (store_ && token_) store_->changed(StoreGroup::requests).disconnect(*token_);
    token_.reset();
}

void UndoToastModel::follow() { Q_EMIT changed(); }

void UndoToastModel::setUndoKey(const QString& key) {
    if (key == undoKey_) return;
    undoKey_ = key;
    Q_EMIT changed();
}

// The text getters and canUndo ask this before they dereference the toast, so they give an empty
// or false value without a store or toast.
bool UndoToastModel::shown() const { return store_ && store_->toast().has_value(); }

QString UndoToastModel::toastID() const { return shown() ? QString::fromStdString(store_->toast()->id.string()) : QString(); }

QString UndoToastModel::text() const { return shown() ? QString::fromStdString(store_->toast()->text) : QString(); }

QString UndoToastModel::symbol() const { return shown() ? QString::fromStdString(store_->toast()->symbol) : QString(); }

bool UndoToastModel::canUndo() const { return shown() && store_->toast()->canUndo; }

QString UndoToastModel::undoTooltip() const {
    const auto command = QString::fromStdString(LinuxWording::menuKeys("⌘Z"));
    // With "Z" as the undo key the tooltip ends in " or Z)"; with none it names the menu command
    // alone.
    if (undoKey_.isEmpty()) return "Undo (" + command + ")";
    return "Undo (" + command + " or " + undoKey_ + ")";
}

void UndoToastModel::undo() {
    if (store_) store_->performToastUndo();
}

void UndoToastModel::dismiss() {
    if (store_) store_->dismissToast();
}

}  // namespace corvane
