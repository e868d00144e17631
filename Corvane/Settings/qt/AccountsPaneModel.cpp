#include "Settings/qt/AccountsPaneModel.h"

#include <QColor>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SyncState.h"
#include "MessageList/AccountPalette.h"

namespace corvane {

namespace {

QString accountsText(const std::string& text) { return QString::fromStdString(text); }

std::optional<Uuid> accountID(const QString& id) { return Uuid::parse(id.toStdString()); }

}  // namespace

AccountsPaneModel::AccountsPaneModel(QObject* parent) : QObject(parent) {}

AccountsPaneModel::~AccountsPaneModel() = default;

void AccountsPaneModel::reset() {
    query_.clear();
    filter_ = AccountsFilter::all;
    selection_.clear();
    removing_.clear();
    Q_EMIT changed();
}

void AccountsPaneModel::attach(QObject* store) {
    auto* object = qobject_cast<StoreObject*>(store);
    if (object == store_) return;
    if (store_) disconnect(store_, nullptr, this, nullptr);
    store_ = object;
    if (store_) {
        connect(store_, &StoreObject::accountsChanged, this, &AccountsPaneModel::changed);
        connect(store_, &StoreObject::activityChanged, this, &AccountsPaneModel::changed);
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
        entry.needsAttention = store.syncStatus(account.id).is<AccountStatus::NeedsPassword>();
        entry.paused = store.syncState().pausedAccounts.contains(account.id);
        list.push_back(std::move(entry));
    }
    return list;
}

QVariantList AccountsPaneModel::rows() const {
    QVariantList list;
    if (!store_) return list;
    auto& store = store_->store();
    const auto accounts = store.orderedAccounts();
    const auto all = entries();
    for (const auto position : AccountsPaneFilter::shown(all, query_.toStdString(), filter_)) {
        const auto& account = accounts[position];
        const auto ink = AccountPalette::inks[static_cast<std::size_t>(store.colorIndex(account.id)) % AccountPalette::count];
        list << QVariantMap{{"id", accountsText(account.id.string())},
                            {"email", accountsText(account.email)},
                            {"name", accountsText(account.name.empty() ? account.email : account.name)},
                            {"colour", QColor::fromRgb(ink.light)},
                            {"paused", all[position].paused},
                            {"needsAttention", all[position].needsAttention}};
    }
    return list;
}

bool AccountsPaneModel::canReorder() const { return AccountsPaneFilter::canReorder(query_.toStdString(), filter_); }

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
    const auto attention = std::count_if(all.begin(), all.end(), [](const auto& e) { return e.needsAttention; });
    const auto paused = std::count_if(all.begin(), all.end(), [](const auto& e) { return e.paused; });
    QVariantList list;
    for (const auto& chip : AccountsPaneFilter::chips(static_cast<std::size_t>(attention), static_cast<std::size_t>(paused), filter_))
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
        if (accountsText(account.id.string()) == removing_) return accountsText(AccountsPaneFilter::removeTitle(account.email));
    return {};
}

QVariantList AccountsPaneModel::colours() const {
    QVariantList list;
    for (std::size_t i = 0; i < AccountPalette::count; ++i)
        list << QVariantMap{{"index", static_cast<int>(i)},
                            {"name", QString::fromUtf8(AccountPalette::inks[i].name.data(), static_cast<qsizetype>(AccountPalette::inks[i].name.size()))},
                            {"colour", QColor::fromRgb(AccountPalette::inks[i].light)}};
    return list;
}

void AccountsPaneModel::pause(const QString& id) {
    if (const auto uuid = accountID(id); uuid && store_) store_->store().pauseAccount(*uuid);
    Q_EMIT changed();
}

void AccountsPaneModel::resume(const QString& id) {
    if (const auto uuid = accountID(id); uuid && store_) store_->store().resumeAccount(*uuid);
    Q_EMIT changed();
}

void AccountsPaneModel::setColour(const QString& id, int index) {
    if (const auto uuid = accountID(id); uuid && store_) store_->store().setColorIndex(index, *uuid);
    Q_EMIT changed();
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
