#pragma once
// The sections of the From list: the recent senders first (with enough addresses and no search),
// then one section per profile and "Other Accounts", or one section of every address; a search
// keeps the addresses whose name, address, account name or account address hold every word.
// Sending records the sender used among the recent ones (four at most, newest first) in the
// `composeFromRecents` setting. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Support/Uuid.h"
#include "Writing/core/ComposeFromOption.h"

namespace corvane {

class MailStore;

struct ComposeFromGroup {
    std::optional<std::string> title;
    std::vector<ComposeFromOption> options;

    std::string id() const;
    friend bool operator==(const ComposeFromGroup&, const ComposeFromGroup&) = default;

    // Titled groups of account ids, in order (the profiles); none installed: no profile sections.
    using AccountGroups = std::vector<std::pair<std::string, std::vector<Uuid>>>;
    static std::function<AccountGroups(const MailStore&)>& accountGroupsProvider();
    // The profiles of the store's profile book, in its order: each one's name trimmed ("Untitled"
    // when nothing is left) and its accounts. What the app installs as the provider at start.
    static AccountGroups profileAccountGroups(const MailStore& store);

    static std::vector<ComposeFromGroup> groups(const MailStore& store, std::string_view query);

    static constexpr const char* recentsKey = "composeFromRecents";
    static constexpr std::size_t maxRecents = 4;
    // The sender of a queued message, as its option key, at the front of the recent senders; no
    // address means the account's own. Nothing without an account the store knows.
    static void recordRecentSender(MailStore& store, const std::optional<Uuid>& accountID,
                                   const std::optional<std::string>& email);
};

}  // namespace corvane
