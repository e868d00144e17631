/*
 * Turns a store's change signals into one rebuild signal that fires when the page corpus key
 * differs from the last one. The watched signals all lead to check(), which takes a fresh key,
 * compares it with the one held and, on a difference, keeps it and tells the listeners.
 */
#include "List/qt/PageCorpus.h"

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"

namespace corvane {

PageCorpus::PageCorpus(QObject* parent) : QObject(parent) {}

PageCorpus::~PageCorpus() { disconnectStore(); }

QObject* PageCorpus::storeObject() const { return storeObject_; }

void PageCorpus::setStoreObject(QObject* object) {
    if (object == storeObject_) return;
    storeObject_ = object;
    auto* adapter = qobject_cast<StoreObject*>(object);
    setStore(adapter ? &adapter->store() : nullptr);
    Q_EMIT storeChanged();
}

void PageCorpus::setStore(MailStore* store) {
    disconnectStore();
    store_ = store;
    // With no key held, the check() below finds a difference for a non-null store, so switching
    // stores brings a rebuild even when both have equal keys.
    key_.reset();
    if (store_) {
        // The groups that carry the key's inputs: accounts and profiles, and the message lists.
        for (auto group : {StoreGroup::accounts, StoreGroup::messages, StoreGroup::mailboxes, StoreGroup::settings})
            connections_.emplace_back(int(group), store_->changed(group).connect([this] { check(); }));
        profileToken_ = store_->profileCenter().changed().connect([this] { check(); });
    }
    check();
}

void PageCorpus::check() {
    if (!store_) return;
    auto key = PageCorpusKey::of(*store_);
    if (key_ == key) return;
    // Key and revision are set before the signal, so a slot that reads either sees the new state.
    key_ = std::move(key);
    ++revision_;
    Q_EMIT rebuild();
}

void PageCorpus::disconnectStore() {
    if (!store_) return;
    for (const auto& [group, token] : connections_) store_->changed(static_cast<StoreGroup>(group)).disconnect(token);
    connections_.clear();
    store_->profileCenter().changed().disconnect(profileToken_);
}

}  // namespace corvane
