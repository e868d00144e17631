#include "Writing/core/ComposeFromPopover.h"

#include <algorithm>
#include <utility>

#include "Compose/AccountIdentities.h"
#include "MIME/MailAddress.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/AccountPalette.h"
#include "Support/Text.h"

namespace corvane {

namespace {

std::string formattedIdentity(const MailIdentity& identity) { return identity.address().displayString(); }

std::string accountLabel(const MailAccount& account) {
    return account.name.empty() ? account.email : account.name;
}

}  // namespace

ComposeFromPopover::ComposeFromPopover(const MailStore& store,
                                       std::function<void(Uuid, std::optional<std::string>)> onSelect)
    : store_(store), onSelect_(std::move(onSelect)) {}

void ComposeFromPopover::setSender(std::optional<Uuid> accountID, std::optional<std::string> identityEmail) {
    accountID_ = accountID;
    identityEmail_ = std::move(identityEmail);
}

std::optional<MailAccount> ComposeFromPopover::selectedAccount() const {
    const auto& accounts = store_.accounts();
    if (accounts.empty()) return std::nullopt;
    const Uuid wanted = accountID_.value_or(accounts.front().id);
    const auto found =
        std::find_if(accounts.begin(), accounts.end(), [&](const MailAccount& a) { return a.id == wanted; });
    return found == accounts.end() ? std::nullopt : std::optional(*found);
}

std::optional<MailIdentity> ComposeFromPopover::selectedIdentity() const {
    const auto account = selectedAccount();
    if (!account) return std::nullopt;
    if (auto matching = AccountIdentities::identityMatching(*account, identityEmail_)) return matching;
    return AccountIdentities::allIdentities(*account).front();
}

std::optional<std::string> ComposeFromPopover::selectedOptionID() const {
    const auto account = selectedAccount();
    const auto identity = selectedIdentity();
    if (!account || !identity) return std::nullopt;
    return account->id.string() + "|" + text::lowercased(identity->email);
}

std::string ComposeFromPopover::help() const {
    const auto identity = selectedIdentity();
    return identity ? "From " + formattedIdentity(*identity) : "From";
}

std::string ComposeFromPopover::accessibilitySummary() const {
    const auto identity = selectedIdentity();
    if (!identity) return {};
    std::string out = formattedIdentity(*identity);
    const auto account = selectedAccount();
    if (account && store_.accounts().size() > 1)
        out += ", " + accountLabel(*account) + " account, " +
               std::string(AccountPalette::ink(store_.colorIndex(account->id)).name);
    return out;
}

bool ComposeFromPopover::showsGmailNote() const {
    const auto account = selectedAccount();
    const auto identity = selectedIdentity();
    return account && identity && account->presetID == "gmail" &&
           text::lowercased(identity->email) != text::lowercased(account->email);
}

void ComposeFromPopover::open() {
    query_.clear();
    const auto options = flattened();
    const auto selected = selectedOptionID();
    const auto found = std::find_if(options.begin(), options.end(), [&](const ComposeFromOption& option) {
        return selected && option.id() == *selected;
    });
    highlighted_ = found == options.end() ? 0 : static_cast<int>(found - options.begin());
}

bool ComposeFromPopover::showsSearch() const { return ComposeFromOption::all(store_).size() > 4; }

void ComposeFromPopover::setQuery(std::string query) {
    query_ = std::move(query);
    highlighted_ = 0;
}

std::vector<ComposeFromOption> ComposeFromPopover::flattened() const {
    std::vector<ComposeFromOption> options;
    for (auto& group : ComposeFromGroup::groups(store_, query_))
        for (auto& option : group.options) options.push_back(std::move(option));
    return options;
}

std::vector<ComposeFromPopover::Row> ComposeFromPopover::rows() const {
    std::vector<Row> rows;
    const auto selected = selectedOptionID();
    const bool severalAccounts = store_.accounts().size() > 1;
    int index = 0;
    for (const auto& group : ComposeFromGroup::groups(store_, query_)) {
        if (group.title)
            rows.push_back({group.title, std::nullopt, -1, false, false, *group.title, {}, *group.title});
        for (const auto& option : group.options) {
            const bool alias =
                text::lowercased(option.identity.email) != text::lowercased(option.accountEmail);
            Row row{std::nullopt,          option, index, selected && option.id() == *selected,
                    index == highlighted_, {},     {},    {}};
            row.title = option.identity.name.empty() ? option.identity.email : option.identity.name;
            row.detail = option.identity.email + (alias ? " \u00B7 alias of " + option.accountEmail : "");
            row.accessibleName =
                formattedIdentity(option.identity) + (alias ? ", alias of " + option.accountEmail : "");
            if (severalAccounts)
                row.accessibleName += ", " + std::string(AccountPalette::ink(option.colorIndex).name);
            rows.push_back(std::move(row));
            ++index;
        }
    }
    return rows;
}

std::string ComposeFromPopover::emptyText() const {
    return query_.empty() ? "No accounts yet" : "No address matches \u201C" + query_ + "\u201D";
}

void ComposeFromPopover::down() {
    const int count = static_cast<int>(flattened().size());
    highlighted_ = std::min(highlighted_ + 1, std::max(count - 1, 0));
}

void ComposeFromPopover::up() { highlighted_ = std::max(highlighted_ - 1, 0); }

void ComposeFromPopover::hover(int index) { highlighted_ = index; }

void ComposeFromPopover::submit() {
    const auto options = flattened();
    if (highlighted_ >= 0 && highlighted_ < static_cast<int>(options.size())) pick(options[highlighted_]);
}

void ComposeFromPopover::pick(const ComposeFromOption& option) {
    const bool own = text::lowercased(option.identity.email) == text::lowercased(option.accountEmail);
    onSelect_(option.accountID, own ? std::nullopt : std::optional(option.identity.email));
}

}  // namespace corvane
