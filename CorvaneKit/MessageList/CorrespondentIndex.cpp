/*
 * Builds the people index from message lists. Each list is walked message by message, and every
 * address in the relevant headers goes through one function that finds or creates its record and
 * updates name, dates and counts. Lookups normalise the address in the same way, so they meet the
 * keys used when building.
 */
#include "MessageList/CorrespondentIndex.h"

#include <algorithm>
#include <optional>

#include "MIME/NormalizedAddress.h"

namespace corvane {

namespace {

enum class Role { received, seen, sent };

// Addresses that don't normalise and the user's own are dropped before a record can be created.
// The function runs once per header entry, so an address in both To and Cc of one message counts
// twice.
void touch(std::unordered_map<std::string, Correspondent>& people, const MailAddress& address,
           const MessageSummary& message, const Uuid& account, const std::set<std::string>& ownAddresses, Role role) {
    std::optional<std::string> key = normalizedAddress(address.email);
    if (!key || ownAddresses.contains(*key)) return;
    // The map copies the key here, which leaves the local string free to be moved into the new
    // record below.
    auto [it, created] = people.try_emplace(*key);
    Correspondent& c = it->second;
    if (created) {
        c.key = std::move(*key);
        c.email = address.email;
        c.firstDate = message.date;
        c.lastDate = message.date;
        c.accountID = account;
    }
    // Compared with lastDate before it moves, so a new record always takes a usable name.
    if (std::optional<std::string> name = Correspondent::cleanedName(address.name);
        name && (message.date >= c.lastDate || !c.name))
        c.name = std::move(name);
    // Messages may come in any date order. If lastDate is day 10 and a message of day 8 follows,
    // firstDate can move back to 8 while lastDate, the account and an existing name stay.
    c.firstDate = std::min(c.firstDate, message.date);
    // On equal dates the later call wins, so the order in which lists are added decides the
    // account.
    if (message.date >= c.lastDate) {
        c.lastDate = message.date;
        c.accountID = account;
    }
    switch (role) {
    case Role::received: ++c.receivedCount; break;
    case Role::seen: ++c.seenCount; break;
    case Role::sent:
        ++c.sentCount;
        if (!c.lastSent || message.date > *c.lastSent) c.lastSent = message.date;
        break;
    }
}

}  // namespace

// Received lists go first, so an address found in both keeps the email spelling of the received
// message, and a sent message of the same date takes over the account.
CorrespondentIndex::CorrespondentIndex(const std::map<Uuid, std::vector<MessageSummary>>& received,
                                       const std::map<Uuid, std::vector<MessageSummary>>& sent,
                                       const std::set<std::string>& ownAddresses) {
    for (const auto& [account, messages] : received) addReceived(messages, account, ownAddresses);
    for (const auto& [account, messages] : sent) addSent(messages, account, ownAddresses);
}

void CorrespondentIndex::addReceived(const std::vector<MessageSummary>& messages, const Uuid& accountID,
                                     const std::set<std::string>& ownAddresses) {
    for (const MessageSummary& message : messages) {
        if (message.isDraft()) continue;
        const Uuid& account = message.accountID ? *message.accountID : accountID;
        for (const MailAddress& a : message.from) touch(people, a, message, account, ownAddresses, Role::received);
        for (const MailAddress& a : message.to) touch(people, a, message, account, ownAddresses, Role::seen);
        for (const MailAddress& a : message.cc) touch(people, a, message, account, ownAddresses, Role::seen);
    }
}

void CorrespondentIndex::addSent(const std::vector<MessageSummary>& messages, const Uuid& accountID,
                                 const std::set<std::string>& ownAddresses) {
    for (const MessageSummary& message : messages) {
        if (message.isDraft()) continue;
        const Uuid& account = message.accountID ? *message.accountID : accountID;
        for (const MailAddress& a : message.to) touch(people, a, message, account, ownAddresses, Role::sent);
        for (const MailAddress& a : message.cc) touch(people, a, message, account, ownAddresses, Role::sent);
    }
}

// The pointer refers into the people map and is valid only while that entry exists; replacing the
// index ends it.
const Correspondent* CorrespondentIndex::correspondent(std::string_view address) const {
    const std::optional<std::string> key = normalizedAddress(address);
    if (!key) return nullptr;
    const auto it = people.find(*key);
    return it == people.end() ? nullptr : &it->second;
}

}  // namespace corvane
