/*
 * Builds the sections of sender addresses for a compose window and remembers which senders were
 * used. groups() filters all addresses by the search words, puts recent ones first when nothing is
 * searched, then sorts the rest by profile or, without profiles, into one list.
 * recordRecentSender() writes the list of keys in the defaults that groups() reads back, so both
 * must agree on the key's form.
 */
#include "Writing/core/ComposeFromGroup.h"

#include <algorithm>
#include <map>
#include <set>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Without defaults, or with nothing stored yet, the list is empty.
std::vector<std::string> storedRecentSenders(const MailStore& store) {
    const auto& defaults = store.environment().defaults;
    return defaults ? defaults->texts(ComposeFromGroup::recentsKey).value_or(std::vector<std::string>{})
                    : std::vector<std::string>{};
}

// The words of a search: pieces between any white space, line breaks included.
std::vector<std::string> fromSearchWords(std::string_view query) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < query.size();) {
        const std::size_t start = i;
        // Moves `i` past one whole character, so white space of several bytes is recognised and
        // other characters are copied uncut.
        const char32_t scalar = text::nextScalar(query, i);
        if (text::isWhitespaceOrNewline(scalar)) {
            if (!word.empty()) words.push_back(text::foldedForSearch(std::exchange(word, {})));
        } else {
            word.append(query.substr(start, i - start));
        }
    }
    // The last word has no white space after it to end it.
    if (!word.empty()) words.push_back(text::foldedForSearch(word));
    return words;
}

// Each word may be found in any field, in any order and inside a longer word. The spaces between
// the fields keep a word from matching across two of them. With no words, every option matches.
bool fromOptionMatches(const ComposeFromOption& option, const std::vector<std::string>& words) {
    const std::string haystack = text::foldedForSearch(option.identity.name + " " + option.identity.email +
                                                       " " + option.accountName + " " + option.accountEmail);
    return std::all_of(words.begin(), words.end(),
                       [&](const std::string& word) { return haystack.find(word) != std::string::npos; });
}

}  // namespace

// The title is part of it, so a Recent section and another one with the same addresses have
// different ids.
std::string ComposeFromGroup::id() const {
    std::string out = title.value_or("");
    for (const auto& option : options) out += option.id();
    return out;
}

// Returns the stored function itself, so a caller sets it by assignment. Until then it is empty,
// and groups() goes on as if there were no profiles.
std::function<ComposeFromGroup::AccountGroups(const MailStore&)>& ComposeFromGroup::accountGroupsProvider() {
    static std::function<AccountGroups(const MailStore&)> provider;
    return provider;
}

ComposeFromGroup::AccountGroups ComposeFromGroup::profileAccountGroups(const MailStore& store) {
    AccountGroups groups;
    for (const auto& profile : store.profileCenter().book().profiles) {
        const std::string name(text::trimWhitespaceAndNewlines(profile.name));
        groups.emplace_back(name.empty() ? "Untitled" : name, profile.accountIDs);
    }
    return groups;
}

std::vector<ComposeFromGroup> ComposeFromGroup::groups(const MailStore& store, std::string_view query) {
    const auto all = ComposeFromOption::all(store);
    const auto words = fromSearchWords(query);
    std::vector<ComposeFromOption> filtered;
    for (const auto& option : all)
        if (fromOptionMatches(option, words)) filtered.push_back(option);

    std::vector<ComposeFromGroup> result;
    // Seven addresses are the least for a Recent section; with six the list goes without one.
    if (text::trimSpacesAndTabs(query).empty() && all.size() >= 7) {
        // The pointers lead into `all`, which stays unchanged while they are used.
        std::map<std::string, const ComposeFromOption*> byKey;
        for (const auto& option : all) byKey.emplace(option.id(), &option);  // the first of a key wins
        ComposeFromGroup recent{"Recent", {}};
        // Keeps the stored order, latest sender first. A key whose address is gone finds nothing
        // and is skipped.
        for (const auto& key : storedRecentSenders(store))
            if (const auto found = byKey.find(key); found != byKey.end())
                recent.options.push_back(*found->second);
        if (!recent.options.empty()) result.push_back(std::move(recent));
    }
    const auto profiles = accountGroupsProvider() ? accountGroupsProvider()(store) : AccountGroups{};
    if (!profiles.empty()) {
        std::set<Uuid> used;
        for (const auto& [title, accounts] : profiles) {
            ComposeFromGroup section{title, {}};
            for (const auto& option : filtered)
                if (!used.contains(option.accountID) &&
                    std::find(accounts.begin(), accounts.end(), option.accountID) != accounts.end())
                    section.options.push_back(option);
            // Marked only after the whole section is built, so an account with two addresses keeps
            // both. One listed in two profiles appears under the first alone.
            used.insert(accounts.begin(), accounts.end());
            if (!section.options.empty()) result.push_back(std::move(section));
        }
        // Addresses whose account is in no profile, so that none is lost from the list.
        ComposeFromGroup others{"Other Accounts", {}};
        for (const auto& option : filtered)
            if (!used.contains(option.accountID)) others.options.push_back(option);
        if (!others.options.empty()) result.push_back(std::move(others));
        return result;
    }
    if (!filtered.empty()) {
        // The plain list needs a title only to set it apart from Recent above; alone it has none.
        const bool afterRecent = !result.empty();
        result.push_back(
            {afterRecent ? std::optional<std::string>("All Addresses") : std::nullopt, std::move(filtered)});
    }
    return result;
}

void ComposeFromGroup::recordRecentSender(MailStore& store, const std::optional<Uuid>& accountID,
                                          const std::optional<std::string>& email) {
    if (!accountID) return;
    const auto& accounts = store.accounts();
    const auto account = std::find_if(accounts.begin(), accounts.end(),
                                      [&](const MailAccount& a) { return a.id == *accountID; });
    const auto& defaults = store.environment().defaults;
    if (account == accounts.end() || !defaults) return;
    // Must equal what ComposeFromOption::id() gives for the same address, as groups() looks it up
    // by that. Without an email the account's own address is used.
    const std::string entry = accountID->string() + "|" + text::lowercased(email.value_or(account->email));
    // The new entry goes first and its older duplicate is left out. With A, B, C stored, using B
    // gives B, A, C; past maxRecents the oldest drop off.
    std::vector<std::string> recents{entry};
    for (auto& stored : storedRecentSenders(store))
        if (stored != entry && recents.size() < maxRecents) recents.push_back(std::move(stored));
    (void)defaults->set(recentsKey, recents);
}

}  // namespace corvane
