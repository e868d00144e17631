#include "Kit/qt/UndoToastModel.h"

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "Support/LinuxWording.h"

namespace corvane {

UndoToastModel::UndoToastModel(QObject* parent) : QObject(parent) {}

UndoToastModel::~UndoToastModel() {
    disconnectStore();
    // Only the fields go; the stack goes with this model.
    registrar_.clear();
}

QObject* UndoToastModel::store() const { return storeObject_; }

void UndoToastModel::setStore(QObject* object) {
    if (object == storeObject_) return;
    storeObject_ = qobject_cast<StoreObject*>(object);
    setMailStore(storeObject_ ? &storeObject_->store() : nullptr);
    Q_EMIT storeChanged();
}

void UndoToastModel::setMailStore(MailStore* store) {
    disconnectStore();
    store_ = store;
    if (store_) token_ = store_->changed(StoreGroup::requests).connect([this] { follow(); });
    follow();
}

void UndoToastModel::disconnectStore() {
    if (store_ && token_) store_->changed(StoreGroup::requests).disconnect(*token_);
    token_.reset();
}

// Every change of the toast moves the stack's entry along: a replaced toast's undo is withdrawn
// before the new one is added, and a toast that went takes its entry with it.
void UndoToastModel::follow() {
    const std::optional<TriageToast> toast = store_ ? store_->toast() : std::nullopt;
    registrar_.registerToast(toast, &stack_, [this] {
        if (store_) store_->performToastUndo();
    });
    Q_EMIT changed();
}

void UndoToastModel::setUndoKey(const QString& key) {
    if (key == undoKey_) return;
    undoKey_ = key;
    Q_EMIT changed();
}

bool UndoToastModel::shown() const { return store_ && store_->toast().has_value(); }

QString UndoToastModel::toastID() const { return shown() ? QString::fromStdString(store_->toast()->id.string()) : QString(); }

QString UndoToastModel::text() const { return shown() ? QString::fromStdString(store_->toast()->text) : QString(); }

QString UndoToastModel::symbol() const { return shown() ? QString::fromStdString(store_->toast()->symbol) : QString(); }

bool UndoToastModel::canUndo() const { return shown() && store_->toast()->canUndo; }

QString UndoToastModel::undoTooltip() const {
    const auto command = QString::fromStdString(LinuxWording::menuKeys("⌘Z"));
    if (undoKey_.isEmpty()) return "Undo (" + command + ")";
    return "Undo (" + command + " or " + undoKey_ + ")";
}

QString UndoToastModel::undoTitle() const {
    return canUndo() ? "Undo " + QString::fromStdString(undoActionName(*store_->toast())) : QString();
}

void UndoToastModel::undo() {
    if (store_) store_->performToastUndo();
}

void UndoToastModel::dismiss() {
    if (store_) store_->dismissToast();
}

}  // namespace corvane
