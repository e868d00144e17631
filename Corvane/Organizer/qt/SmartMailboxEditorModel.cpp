/*
 * Adds an account choice to the shared entry editor and writes the result to the store. The
 * constructor hands the base class the wording, symbols and starting values and keeps its own copy
 * of the filter, in which only the account ids change here. edited() joins that copy with what the
 * base holds, for reading as well as for saving.
 */
#include "Organizer/qt/SmartMailboxEditorModel.h"

#include <algorithm>

#include "MailStore/core/MailStore.h"
#include "Support/LinuxWording.h"

namespace corvane {

SmartMailboxEditorModel::SmartMailboxEditorModel(MailStore& store, const SmartMailbox& filter, bool isNew,
                                                 QObject* parent)
    : OrganizerEntryEditorModel(
          store, isNew,
          {QStringLiteral("New Filter"), QStringLiteral("Edit Filter"),
           QString::fromStdString(
               LinuxWording::localized("Gathers Inbox mail on this Mac; nothing moves on the server.")),
           QStringLiteral("Add Filter"), QStringLiteral("Delete the \u201C%1\u201D filter?"),
           QStringLiteral("Only the filter goes; the mail stays where it is.")},
          SmartMailbox::symbolChoices(), filter.name, filter.symbol, filter.conditions, parent),
      filter_(filter) {
    // The Accounts picker comes and goes with the accounts while the sheet is open.
    accountsToken_ = store_.changed(StoreGroup::accounts).connect([this] { Q_EMIT changed(); });
}

SmartMailboxEditorModel::~SmartMailboxEditorModel() {
    // The connected lambda holds `this`, so it must be gone before the editor is.
    store_.changed(StoreGroup::accounts).disconnect(accountsToken_);
}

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
    // Entry 0 is "All Accounts", so positions shift by one: the second account, at position 1, is
    // entry 2.
    return found == accounts.end() ? -1 : int(found - accounts.begin()) + 1;
}

void SmartMailboxEditorModel::setAccountIndex(int index) {
    const auto& accounts = store_.accounts();
    // The account count itself is a valid entry because of that shift: two accounts allow 0 to 2.
    // The -1 of an unknown account is ignored.
    if (index < 0 || index > int(accounts.size())) return;
    auto ids = index == 0 ? std::vector<Uuid>{} : std::vector<Uuid>{accounts[std::size_t(index - 1)].id};
    // Choosing what is already stored emits nothing.
    if (ids == filter_.accountIDs) return;
    filter_.accountIDs = std::move(ids);
    Q_EMIT changed();
}

SmartMailbox SmartMailboxEditorModel::filter() const { return edited(filter_, false); }

bool SmartMailboxEditorModel::save() {
    if (!canSave()) return false;
    store_.saveSmartMailbox(edited(filter_, true));  // announces the change itself
    return true;
}

// Goes by id alone, so unsaved edits play no part.
void SmartMailboxEditorModel::remove() { store_.deleteSmartMailbox(filter_.id); }

}  // namespace corvane
