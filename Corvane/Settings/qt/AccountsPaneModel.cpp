#include "Settings/qt/AccountsPaneModel.h"

#include <algorithm>
#include <chrono>

#include <QColor>

#include "Kit/qt/StoreObject.h"
#include "Kit/qt/WallTimer.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/core/SyncState.h"
#include "MessageList/AccountPalette.h"
#include "Settings/core/AccountContextMenu.h"
#include "Settings/core/AccountSettingsRow.h"
#include "Settings/core/AccountStatusAccessory.h"

namespace corvane {

namespace {

QString accountsText(const std::string& text) { return QString::fromStdString(text); }

std::optional<Uuid> accountID(const QString& id) { return Uuid::parse(id.toStdString()); }

}  // namespace

AccountsPaneModel::AccountsPaneModel(QObject* parent) : QObject(parent) {
    // Each time the rows are told anew, the next moment a status of theirs reads otherwise by
    // itself tells them again.
    countdown_.setSingleShot(true);
    connect(&countdown_, &QTimer::timeout, this, &AccountsPaneModel::changed);
    connect(this, &AccountsPaneModel::changed, this, [this] {
        const Date now = corvane::currentDate();
        WallTimer::startUntil(countdown_, store_ ? store_->store().accountTextsChangeAt(now) : std::nullopt, now);
    });
}

AccountsPaneModel::~AccountsPaneModel() { disconnectStore(); }

void AccountsPaneModel::disconnectStore() {
    if (!store_) return;
    auto& store = store_->store();
    for (const auto& [group, token] : storeTokens_)
        store.changed(static_cast<StoreGroup>(group)).disconnect(token);
    storeTokens_.clear();
    store.profileCenter().changed().disconnect(profileToken_);
    disconnect(store_, nullptr, this, nullptr);
}

void AccountsPaneModel::reset() {
    query_.clear();
    filter_ = AccountsFilter::all;
    selection_.clear();
    removing_.clear();
    noneNeedAttention_ = attentionCount() == 0;
    Q_EMIT changed();
}

void AccountsPaneModel::viewShown() {
    if (views_++ == 0) reset();
}

void AccountsPaneModel::viewGone() {
    if (views_ > 0) --views_;
}

std::size_t AccountsPaneModel::attentionCount() const {
    const auto all = entries();
    return static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [](const auto& e) { return e.needsAttention; }));
}

void AccountsPaneModel::followAttention() {
    const bool none = attentionCount() == 0;
    if (none == noneNeedAttention_) return;
    noneNeedAttention_ = none;
    if (none && filter_ == AccountsFilter::attention) filter_ = AccountsFilter::all;
}

void AccountsPaneModel::highlightChanged(const QString& setting) {
    if (setting != QStringLiteral("accountsAttention") || attentionCount() == 0) return;
    filter_ = AccountsFilter::attention;
    Q_EMIT changed();
}

void AccountsPaneModel::attach(QObject* store) {
    auto* object = qobject_cast<StoreObject*>(store);
    if (object == store_) return;
    disconnectStore();
    store_ = object;
    noneNeedAttention_ = attentionCount() == 0;
    if (store_) {
        // The rows follow the accounts, their sync and password states and the profile book.
        auto& store = store_->store();
        for (const auto group : {StoreGroup::accounts, StoreGroup::activity, StoreGroup::passwords})
            storeTokens_.emplace_back(int(group), store.changed(group).connect([this] {
                followAttention();
                Q_EMIT changed();
            }));
        profileToken_ = store.profileCenter().changed().connect([this] { Q_EMIT changed(); });
        connect(store_, &QObject::destroyed, this, [this] {
            storeTokens_.clear();
            store_ = nullptr;
        });
    }
    Q_EMIT changed();
}

std::vector<AccountsPaneEntry> AccountsPaneModel::entries() const {
    std::vector<AccountsPaneEntry> list;
    if (!store_) return list;
    auto& store = store_->store();
    for (const auto& account : store.orderedAccounts()) {
        AccountsPaneEntry entry;
        entry.email = account.email;
        entry.name = account.name;
        entry.imapHost = account.imap.host;
        for (const auto& profile : store.profileCenter().book().profilesContaining(account.id))
            entry.profileNames.push_back(profile.name);
        entry.needsAttention = store.sidebarStatus(account).needsAttention();
        entry.paused = store.syncState().pausedAccounts.contains(account.id);
        list.push_back(std::move(entry));
    }
    return list;
}

QVariantList AccountsPaneModel::rows() const {
    QVariantList list;
    if (!store_) return list;
    auto& store = store_->store();
    const auto now = corvane::currentDate();
    const auto& book = store.profileCenter().book();
    const auto accounts = store.orderedAccounts();
    const auto all = entries();
    for (const auto position : AccountsPaneFilter::shown(all, query_.toStdString(), filter_)) {
        const auto& account = accounts[position];
        const auto colour = store.colorIndex(account.id);
        const auto ink = AccountPalette::inks[static_cast<std::size_t>(colour) % AccountPalette::count];
        const auto status = store.sidebarStatus(account);
        const bool microsoft = !account.authMethod().isPassword();
        const auto state = store.passwordStates().find(account.id);
        const bool loading = state != store.passwordStates().end() && state->second.isLoading();
        const auto accessory =
            AccountStatusAccessory::make(status, store.idleAccounts().contains(account.id), microsoft, now, loading);
        const auto badge = book.badge(account.id);
        const auto passwordItem = AccountContextMenu::passwordItemTitle(
            state == store.passwordStates().end() ? std::nullopt
                                                  : std::optional<PasswordState>(state->second),
            microsoft);
        const auto pauseItem = AccountContextMenu::pauseItem(all[position].paused);
        QVariantList profiles;
        for (const auto& profile : book.profiles) {
            const bool member = std::find(profile.accountIDs.begin(), profile.accountIDs.end(), account.id) !=
                                profile.accountIDs.end();
            profiles << QVariantMap{{"id", accountsText(profile.id.string())},
                                    {"title", accountsText(AccountsPaneFilter::profileTitle(profile.name))},
                                    {"member", member}};
        }
        const int kind = accessory.kind == AccountStatusAccessory::Kind::label            ? 0
                         : accessory.kind == AccountStatusAccessory::Kind::passwordButton ? 1
                                                                                          : 2;
        list << QVariantMap{
            {"id", accountsText(account.id.string())},
            {"email", accountsText(account.email)},
            {"name", accountsText(AccountSettingsRow::title(account))},
            {"subtitle", accountsText(AccountSettingsRow::subtitle(account, all[position].profileNames))},
            {"accessibleName", accountsText(AccountSettingsRow::accessibilityLabel(account, status, now))},
            {"avatarName", accountsText(store.accountTitle(account))},
            {"colorIndex", colour},
            {"colour", QColor::fromRgb(ink.light)},
            {"badgeSymbol", accountsText(badge && badge->symbol ? *badge->symbol : std::string())},
            {"badgeEmoji", accountsText(badge && badge->emoji ? *badge->emoji : std::string())},
            {"statusMark",
             status.needsAttention() ? QStringLiteral("needsAttention") : QStringLiteral("none")},
            {"accessoryKind", kind},
            {"accessoryTitle", accountsText(accessory.title)},
            {"accessorySymbol", accountsText(accessory.symbol.value_or(std::string()))},
            {"accessoryAlert", accessory.alert},
            {"accessoryHelp", accountsText(accessory.help)},
            {"accessoryButton", accountsText(accessory.buttonTitle.value_or(std::string()))},
            {"passwordItem", accountsText(passwordItem.value_or(std::string()))},
            {"pauseTitle", accountsText(pauseItem.title)},
            {"pauseHelp", accountsText(pauseItem.help.value_or(std::string()))},
            {"profiles", profiles},
            {"paused", all[position].paused},
            {"needsAttention", all[position].needsAttention}};
    }
    return list;
}

bool AccountsPaneModel::canReorder() const {
    return AccountsPaneFilter::canReorder(query_.toStdString(), filter_);
}

void AccountsPaneModel::move(int from, int to) {
    if (!store_ || !canReorder() || from == to) return;
    auto& store = store_->store();
    std::vector<Uuid> shown;
    for (const auto& account : store.orderedAccounts()) shown.push_back(account.id);
    const auto count = static_cast<int>(shown.size());
    if (from < 0 || to < 0 || from >= count || to >= count) return;
    store.moveAccount(shown[static_cast<std::size_t>(from)], to - from, shown);
    Q_EMIT changed();
}

void AccountsPaneModel::setQuery(const QString& query) {
    if (query_ == query) return;
    query_ = query;
    Q_EMIT changed();
}

void AccountsPaneModel::setFilter(int filter) {
    if (filter < 0 || filter > 2 || filter == static_cast<int>(filter_)) return;
    filter_ = static_cast<AccountsFilter>(filter);
    Q_EMIT changed();
}

QVariantList AccountsPaneModel::chips() const {
    const auto all = entries();
    const auto attention =
        std::count_if(all.begin(), all.end(), [](const auto& e) { return e.needsAttention; });
    const auto paused = std::count_if(all.begin(), all.end(), [](const auto& e) { return e.paused; });
    QVariantList list;
    for (const auto& chip : AccountsPaneFilter::chips(static_cast<std::size_t>(attention),
                                                      static_cast<std::size_t>(paused), filter_))
        list << QVariantMap{{"filter", static_cast<int>(chip.filter)}, {"title", accountsText(chip.title)}};
    return list;
}

bool AccountsPaneModel::showsFilterBar() const { return store_ && store_->store().accounts().size() >= 2; }

std::optional<AccountsPaneFilter::Placeholder> AccountsPaneModel::currentPlaceholder() const {
    const auto all = entries();
    const auto shown = AccountsPaneFilter::shown(all, query_.toStdString(), filter_);
    return AccountsPaneFilter::placeholder(all.size(), shown.size(), filter_, query_.toStdString());
}

QString AccountsPaneModel::placeholderTitle() const {
    const auto p = currentPlaceholder();
    return p ? accountsText(p->title) : QString();
}
QString AccountsPaneModel::placeholderSymbol() const {
    const auto p = currentPlaceholder();
    return p ? accountsText(p->symbol) : QString();
}
QString AccountsPaneModel::placeholderText() const {
    const auto p = currentPlaceholder();
    return p ? accountsText(p->description) : QString();
}

QString AccountsPaneModel::footer() const {
    return accountsText(AccountsPaneFilter::footer(store_ ? store_->store().accounts().size() : 0));
}

void AccountsPaneModel::setSelection(const QString& id) {
    if (selection_ == id) return;
    selection_ = id;
    Q_EMIT changed();
}

QString AccountsPaneModel::removeTitle() const {
    if (removing_.isEmpty() || !store_) return {};
    for (const auto& account : store_->store().accounts())
        if (accountsText(account.id.string()) == removing_)
            return accountsText(AccountsPaneFilter::removeTitle(account.email));
    return {};
}

QVariantList AccountsPaneModel::colours() const {
    QVariantList list;
    for (std::size_t i = 0; i < AccountPalette::count; ++i)
        list << QVariantMap{
            {"index", static_cast<int>(i)},
            {"name", QString::fromUtf8(AccountPalette::inks[i].name.data(),
                                       static_cast<qsizetype>(AccountPalette::inks[i].name.size()))},
            {"colour", QColor::fromRgb(AccountPalette::inks[i].light)}};
    return list;
}

QVariantList AccountsPaneModel::colourRows() const {
    const auto all = colours();
    QVariantList rows;
    for (const auto& row : AccountContextMenu::colourRows(AccountPalette::count)) {
        QVariantList swatches;
        for (const auto index : row) swatches << all[index];
        rows << QVariant(swatches);
    }
    return rows;
}

bool AccountsPaneModel::runAccessory(const QString& id) {
    const auto uuid = accountID(id);
    if (!uuid || !store_) return false;
    auto& store = store_->store();
    for (const auto& account : store.accounts()) {
        if (account.id != *uuid) continue;
        const auto accessory = AccountStatusAccessory::make(
            store.sidebarStatus(account), store.idleAccounts().contains(account.id),
            !account.authMethod().isPassword(), corvane::currentDate());
        switch (accessory.action) {
            case AccountStatusAccessory::Action::retry:
                retry(id);
                return false;
            case AccountStatusAccessory::Action::resume:
                resume(id);
                return false;
            case AccountStatusAccessory::Action::edit:
                return true;
            case AccountStatusAccessory::Action::none:
                return false;
        }
    }
    return false;
}

void AccountsPaneModel::onAccount(const QString& id,
                                  const std::function<void(MailStore&, const Uuid&)>& action) {
    if (const auto uuid = accountID(id); uuid && store_) action(store_->store(), *uuid);
    Q_EMIT changed();
}

void AccountsPaneModel::retry(const QString& id) {
    onAccount(id, [](MailStore& store, const Uuid& account) { store.retrySync(account); });
}

void AccountsPaneModel::retryWithoutRetyping(const QString& id) {
    onAccount(id, [](MailStore& store, const Uuid& account) { store.retryKeychain(account); });
}

void AccountsPaneModel::tryKeychainAgain(const QString& id) {
    onAccount(id, [](MailStore& store, const Uuid& account) { store.loadPasswordStates({account}); });
}

void AccountsPaneModel::setProfile(const QString& id, const QString& profileID, bool included) {
    const auto uuid = accountID(id);
    const auto profile = accountID(profileID);
    if (!uuid || !profile || !store_) return;
    store_->store().profileCenter().update(
        [account = *uuid, profile = *profile, included](ProfileBook& book) { book.setAccount(account, profile, included); });
}

void AccountsPaneModel::pause(const QString& id) {
    onAccount(id, [](MailStore& store, const Uuid& account) { store.pauseAccount(account); });
}

void AccountsPaneModel::resume(const QString& id) {
    onAccount(id, [](MailStore& store, const Uuid& account) { store.resumeAccount(account); });
}

void AccountsPaneModel::setColour(const QString& id, int index) {
    onAccount(id, [index](MailStore& store, const Uuid& account) { store.setColorIndex(index, account); });
}

void AccountsPaneModel::askToRemove(const QString& id) {
    removing_ = id.isEmpty() ? selection_ : id;
    Q_EMIT changed();
}

void AccountsPaneModel::confirmRemove() {
    if (store_) {
        for (const auto& account : store_->store().accounts()) {
            if (accountsText(account.id.string()) != removing_) continue;
            const auto removed = account;
            store_->store().removeAccount(removed);
            if (selection_ == removing_) selection_.clear();
            break;
        }
    }
    removing_.clear();
    Q_EMIT changed();
}

void AccountsPaneModel::cancelRemove() {
    removing_.clear();
    Q_EMIT changed();
}

}  // namespace corvane
