/*
 * Keeps the set-up request in a local Held until a store is attached, and in the store from then
 * on. Getters and setters go through current() and write(), which choose between the two places.
 * After attaching, write() emits nothing itself: changed() comes from the store's notification,
 * whoever made the change.
 */
#include "Kit/qt/AccountSetupRequest.h"

#include "MailStore/core/MailStore.h"
#include "Support/Text.h"

namespace corvane {

namespace {

QString fromStd(const std::optional<std::string>& text) { return text ? QString::fromStdString(*text) : QString(); }

}  // namespace

AccountSetupRequest::~AccountSetupRequest() {
    // The connected lambda captures this object, so it must not outlive it; the store in turn has
    // to outlive this adapter.
    if (store_ != nullptr) store_->changed(StoreGroup::requests).disconnect(token_);
}

void AccountSetupRequest::attach(MailStore& store) {
    if (store_ != nullptr) return;
    store_ = &store;
    token_ = store.changed(StoreGroup::requests).connect([this] { Q_EMIT changed(); });
    // store_ is already set, so write() reaches the store. A request that doesn't ask for the
    // sheet is dropped, leaving the store's own request as it was.
    if (beforeStore_.show) write(beforeStore_);
    beforeStore_ = {};
    // The getters read from another place now, so this is told even when nothing was handed over.
    Q_EMIT changed();
}

AccountSetupRequest::Held AccountSetupRequest::current() const {
    if (store_ == nullptr) return beforeStore_;
    const StoreRequests& requests = store_->requests();
    return {requests.showAccountSetup, requests.pendingSetupAddress, requests.setupPresetID,
            requests.editingAccount ? std::optional<Uuid>(requests.editingAccount->id) : std::nullopt};
}

void AccountSetupRequest::write(const Held& request) {
    if (store_ == nullptr) {
        beforeStore_ = request;
        Q_EMIT changed();
        return;
    }
    // The store tells every observer, this adapter among them.
    store_->changeRequests([&](StoreRequests& requests) {
        requests.showAccountSetup = request.show;
        requests.pendingSetupAddress = request.address;
        requests.setupPresetID = request.presetID;
        // Only the store's own callers name an account to edit; this adapter only ever clears it.
        if (!request.editing) requests.editingAccount.reset();
    });
}

QString AccountSetupRequest::trimmedBlanksAndTabs(const QString& text) {
    const auto utf8 = text.toStdString();
    const auto trimmed = text::trimWhitespace(utf8);
    return QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
}

bool AccountSetupRequest::showAccountSetup() const { return current().show; }
QString AccountSetupRequest::pendingSetupAddress() const { return fromStd(current().address); }
QString AccountSetupRequest::setupPresetID() const { return fromStd(current().presetID); }
QString AccountSetupRequest::editingAccountID() const {
    const auto editing = current().editing;
    return editing ? QString::fromStdString(editing->string()) : QString();
}

QString AccountSetupRequest::providerText() const {
    const auto preset = current().presetID;
    return preset && !preset->empty() ? QStringLiteral("Provider: ") + QString::fromStdString(*preset) : QString();
}

void AccountSetupRequest::setShowAccountSetup(bool show) {
    Held request = current();
    // Showing a sheet already shown is a no-op, unless it is editing an account: then the request
    // goes on, to turn it into one for a new account. Hiding keeps the address and preset, unlike
    // dismiss().
    if (show == request.show && !(show && request.editing)) return;
    request.show = show;
    if (show) request.editing.reset();
    write(request);
}

void AccountSetupRequest::start(const QString& presetID, const QString& address) {
    // The last field, no account to edit, makes write() clear any edit under way.
    write({true, trimmedBlanksAndTabs(address).toStdString(),
           presetID.isEmpty() ? std::nullopt : std::optional<std::string>(presetID.toStdString()), std::nullopt});
}

// A default Held is hidden and empty, so writing it clears all four fields.
void AccountSetupRequest::dismiss() { write({}); }

}  // namespace corvane
