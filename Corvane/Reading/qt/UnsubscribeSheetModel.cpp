/*
 * Feeds the unsubscribe confirmation in QML from the one request the store holds. The text getters
 * and shown() rebuild their answer from the store at each read, so the model keeps no copy that
 * could go stale. A change in the store's requests group raises changed(), which makes QML read
 * the properties again. cancel() and confirm() act on the store alone, and the sheet follows from
 * what the store then holds.
 */
#include "Reading/qt/UnsubscribeSheetModel.h"

#include <QtQml>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "Reading/core/UnsubscribeSheetText.h"

namespace corvane {

namespace {

// A missing store and a missing request both give nullopt, which the getters turn into a hidden
// sheet and empty strings.
std::optional<UnsubscribeSheetText> sheetText(StoreObject* store) {
    if (!store) return std::nullopt;
    const auto& request = store->store().unsubscribeRequest();
    if (!request) return std::nullopt;
    return UnsubscribeSheetText::make(request->method, request->sender);
}

}  // namespace

UnsubscribeSheetModel::UnsubscribeSheetModel(QObject* parent) : QObject(parent) {}

UnsubscribeSheetModel::~UnsubscribeSheetModel() { disconnectStore(); }

void UnsubscribeSheetModel::registerType() {
    qmlRegisterType<UnsubscribeSheetModel>("Corvane.Reading", 1, 0, "UnsubscribeSheetModel");
}

QObject* UnsubscribeSheetModel::store() const { return store_; }

void UnsubscribeSheetModel::disconnectStore() {
    if (store_ && token_) store_->store().changed(StoreGroup::requests).disconnect(token_);
    token_ = 0;
}

void UnsubscribeSheetModel::setStore(QObject* store) {
    auto* object = qobject_cast<StoreObject*>(store);
    if (object == store_) return;
    // Must come before store_ is reassigned, because the token belongs to the old store's signal.
    disconnectStore();
    store_ = object;
    if (store_) token_ = store_->store().changed(StoreGroup::requests).connect([this] { Q_EMIT changed(); });
    Q_EMIT changed();
}

bool UnsubscribeSheetModel::shown() const { return sheetText(store_).has_value(); }

#define CORVANE_SHEET_TEXT(name)                                  \
    QString UnsubscribeSheetModel::name() const {                 \
        const auto text = sheetText(store_);                      \
        return text ? QString::fromStdString(text->name) : QString(); \
    }
CORVANE_SHEET_TEXT(title)
CORVANE_SHEET_TEXT(explanation)
CORVANE_SHEET_TEXT(detailLabel)
CORVANE_SHEET_TEXT(detailValue)
CORVANE_SHEET_TEXT(confirmTitle)
#undef CORVANE_SHEET_TEXT

void UnsubscribeSheetModel::cancel() {
    if (store_) store_->store().changeRequests([](StoreRequests& requests) { requests.unsubscribeRequest.reset(); });
}

void UnsubscribeSheetModel::confirm(bool alsoBlock) {
    if (!store_) return;
    // A copy, so the argument stays valid even if sending clears the store's request.
    const auto request = store_->store().unsubscribeRequest();
    if (request) store_->store().sendUnsubscribeMail(*request, alsoBlock);
}

}  // namespace corvane
