// What the sidebar says about each account: its status, its printed title, and which accounts
// (of all, or of one profile's choice) need the user to act.
#include <algorithm>
#include <set>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/core/SignInAdvice.h"
#include "Protocols/MailErrorText.h"

namespace corvane {

namespace {

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

SidebarAccountStatus MailStore::sidebarStatus(const MailAccount& account) const {
    // The sync status settles paused, password and offline; the sidebar adds the failure texts and
    // the selected mailbox's own sync on top.
    const AccountStatus status = syncStatus(account.id);
    if (status.isPaused()) return SidebarAccountStatus::Paused{};
    // A password the scheduler found refused shows once the store has asked for it.
    const auto password = passwordStates_.find(account.id);
    if (const auto* needed = status.as<AccountStatus::NeedsPassword>();
        needed && password != passwordStates_.end() && password->second.isNeeded()) {
        std::string text = SignInAdvice::storedProblem(needed->reason, account.presetID, account.email);
        if (account.auth && !account.auth->isPassword()) return SidebarAccountStatus::NeedsSignIn{std::move(text)};
        return SidebarAccountStatus::NeedsPassword{std::move(text)};
    }
    // The network is down for every account alike: say so rather than "Up to date", and leave
    // older issues and retry times aside until it is back.
    if (status.is<AccountStatus::Offline>()) return SidebarAccountStatus::Offline{};
    // A server that stopped moving in the middle of a step: the account is retried when the step
    // is given up, and says so rather than load on without a word.
    if (const auto stall = sync_.serverStalls.find(account.id); stall != sync_.serverStalls.end())
        return SidebarAccountStatus::Retrying{stall->second.givenUpBy, MailErrorText::message(MailError::timeout())};
    const auto issue = sync_.accountIssues.find(account.id);
    if (const auto* retrying = status.as<AccountStatus::Retrying>())
        return SidebarAccountStatus::Retrying{retrying->at, retrying->reason};
    if (status.is<AccountStatus::Syncing>()) {
        if (issue != sync_.accountIssues.end())
            return SidebarAccountStatus::Failing{issue->second.status, issue->second.detail};
        return SidebarAccountStatus::Syncing{};
    }
    if (issue != sync_.accountIssues.end()) return SidebarAccountStatus::Failing{issue->second.status, issue->second.detail};
    if (isSyncing_ && selectedMailbox_ && selectedMailbox_->accountID != MailboxRef::virtualAccountID() &&
        selectedMailbox_->accountID == account.id)
        return SidebarAccountStatus::Syncing{};
    return SidebarAccountStatus::Ok{};
}

std::optional<Date> MailStore::accountTextsChangeAt(Date now) const {
    std::optional<Date> first;
    for (const auto& account : accounts_)
        if (const auto at = sidebarStatus(account).textsChangeAt(now); at && (!first || *at < *first)) first = at;
    return first;
}

std::string MailStore::accountTitle(const MailAccount& account) const {
    const std::string_view name = trimBlanks(account.name);
    if (name.empty()) return account.email;
    const bool shared = std::any_of(accounts_.begin(), accounts_.end(), [&](const MailAccount& other) {
        return other.id != account.id && trimBlanks(other.name) == name;
    });
    return shared ? account.email : std::string(name);
}

std::vector<AccountAttention> MailStore::accountsNeedingAttention() const {
    std::vector<AccountAttention> list;
    for (const auto& account : orderedAccounts()) {
        auto status = sidebarStatus(account);
        if (status.needsAttention()) list.push_back({account, std::move(status)});
    }
    return list;
}

bool MailStore::profileNeedsAttention(const std::optional<Uuid>& profileID) const {
    std::vector<Uuid> ids;
    for (const auto& account : accounts_) ids.push_back(account.id);
    const auto visible = profileCenter().book().visibleAccounts(ids, profileID);
    const std::set<Uuid> shown(visible.begin(), visible.end());
    return std::any_of(accounts_.begin(), accounts_.end(), [&](const MailAccount& account) {
        return shown.contains(account.id) && sidebarStatus(account).needsAttention();
    });
}

}  // namespace corvane
