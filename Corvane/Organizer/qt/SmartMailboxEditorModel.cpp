#include "Organizer/qt/SmartMailboxEditorModel.h"

#include <algorithm>

#include "MailStore/core/MailStore.h"
#include "Organizer/core/OrganizerEntry.h"
#include "Organizer/qt/ConditionSetModel.h"
#include "Support/LinuxWording.h"

namespace corvane {

SmartMailboxEditorModel::SmartMailboxEditorModel(MailStore& store, const SmartMailbox& filter, bool isNew,
                                                 QObject* parent)
    : QObject(parent),
      store_(store),
      filter_(filter),
      isNew_(isNew),
      conditions_(new ConditionSetModel(this)) {
    conditions_->setConditions(filter.conditions);
    connect(conditions_, &ConditionSetModel::changed, this, &SmartMailboxEditorModel::changed);
    // The Accounts picker comes and goes with the accounts while the sheet is open.
    accountsToken_ = store_.changed(StoreGroup::accounts).connect([this] { Q_EMIT changed(); });
}

SmartMailboxEditorModel::~SmartMailboxEditorModel() {
    store_.changed(StoreGroup::accounts).disconnect(accountsToken_);
}

QString SmartMailboxEditorModel::title() const {
    return isNew_ ? QStringLiteral("New Filter") : QStringLiteral("Edit Filter");
}

QString SmartMailboxEditorModel::caption() const {
    return QString::fromStdString(
        LinuxWording::localized("Gathers Inbox mail on this Mac; nothing moves on the server."));
}

QString SmartMailboxEditorModel::saveTitle() const {
    return isNew_ ? QStringLiteral("Add Filter") : QStringLiteral("Save");
}

QString SmartMailboxEditorModel::name() const { return QString::fromStdString(filter_.name); }

void SmartMailboxEditorModel::setName(const QString& name) {
    auto text = name.toStdString();
    if (text == filter_.name) return;
    filter_.name = std::move(text);
    Q_EMIT changed();
}

QString SmartMailboxEditorModel::symbol() const { return QString::fromStdString(filter_.symbol); }

void SmartMailboxEditorModel::setSymbol(const QString& symbol) {
    auto text = symbol.toStdString();
    if (text == filter_.symbol) return;
    filter_.symbol = std::move(text);
    Q_EMIT changed();
}

QStringList SmartMailboxEditorModel::symbolChoices() const {
    QStringList out;
    for (const auto name : SmartMailbox::symbolChoices())
        out << QString::fromUtf8(name.data(), qsizetype(name.size()));
    return out;
}

QObject* SmartMailboxEditorModel::conditions() const { return conditions_; }

bool SmartMailboxEditorModel::showsAccounts() const { return store_.accounts().size() >= 2; }

QStringList SmartMailboxEditorModel::accountChoices() const {
    QStringList out{QStringLiteral("All Accounts")};
    for (const auto& account : store_.accounts()) out << QString::fromStdString(account.email);
    return out;
}

int SmartMailboxEditorModel::accountIndex() const {
    if (filter_.accountIDs.size() != 1) return 0;
    const auto& accounts = store_.accounts();
    const auto found = std::ranges::find(accounts, filter_.accountIDs.front(), &MailAccount::id);
    return found == accounts.end() ? -1 : int(found - accounts.begin()) + 1;
}

void SmartMailboxEditorModel::setAccountIndex(int index) {
    const auto& accounts = store_.accounts();
    if (index < 0 || index > int(accounts.size())) return;
    auto ids = index == 0 ? std::vector<Uuid>{} : std::vector<Uuid>{accounts[std::size_t(index - 1)].id};
    if (ids == filter_.accountIDs) return;
    filter_.accountIDs = std::move(ids);
    Q_EMIT changed();
}

bool SmartMailboxEditorModel::canSave() const {
    return OrganizerEntry::canSave(filter_.name, conditions_->conditions());
}

QString SmartMailboxEditorModel::deleteTitle() const {
    return QStringLiteral("Delete the \u201C%1\u201D filter?")
        .arg(QString::fromStdString(OrganizerEntry::trimmedName(filter_.name)));
}

QString SmartMailboxEditorModel::deleteMessage() const {
    return QStringLiteral("Only the filter goes; the mail stays where it is.");
}

SmartMailbox SmartMailboxEditorModel::filter() const {
    auto copy = filter_;
    copy.conditions = conditions_->conditions();
    return copy;
}

bool SmartMailboxEditorModel::save() {
    if (!canSave()) return false;
    auto copy = filter();
    copy.name = OrganizerEntry::trimmedName(copy.name);
    store_.saveSmartMailbox(copy);  // announces the change itself
    return true;
}

void SmartMailboxEditorModel::deleteFilter() { store_.deleteSmartMailbox(filter_.id); }

}  // namespace corvane
