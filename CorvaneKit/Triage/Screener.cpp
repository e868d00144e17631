/*
 * Judges a message in two stages: first its sender (a decision in the book, then the message's
 * date, then the let-through sets), and its reply references only when the sender alone leaves it
 * screening. The constructor leaves conversationIDs empty, so withConversations must run before
 * references can match corpus conversations. The thread, blocked and pending queries all go
 * through verdict. Sender lookups use normalised addresses, and a message without a sender that
 * normalises is shown rather than held.
 */
#include "Triage/Screener.h"

#include <algorithm>
#include <map>
#include <span>

#include "Accounts/SnoozeBook.h"
#include "MIME/NormalizedAddress.h"
#include "SignIn/ProviderDetector.h"

namespace corvane {

namespace {

// The reference's domain: angle brackets stripped from both ends, the last non-empty piece
// between at signs; empty when nothing is left.
std::string_view referenceDomain(std::string_view reference) {
    while (!reference.empty() && (reference.front() == '<' || reference.front() == '>'))
        reference.remove_prefix(1);
    while (!reference.empty() && (reference.back() == '<' || reference.back() == '>'))
        reference.remove_suffix(1);
    while (!reference.empty() && reference.back() == '@') reference.remove_suffix(1);
    const std::size_t at = reference.rfind('@');
    return at == std::string_view::npos ? reference : reference.substr(at + 1);
}

// The domain is one of the own domains or lies under one.
bool isOwnDomain(std::string_view domain, const std::vector<std::string>& ownDomains) {
    // Keeps a reference that was stripped down to nothing from equalling an empty own domain.
    if (domain.empty()) return false;
    for (const std::string& own : ownDomains) {
        if (domain == own) return true;
        // The dot makes the match stop at a label boundary: with own domain "example.org",
        // "mail.example.org" matches and "notexample.org" does not. The size test comes first
        // because the index would wrap around for a shorter domain.
        if (domain.size() > own.size() && domain.ends_with(own) &&
            domain[domain.size() - own.size() - 1] == '.')
            return true;
    }
    return false;
}

}  // namespace

// Entries built by pending() have a sender that normalises, so there the id equals the key they
// were grouped under.
std::string Screener::Pending::id() const {
    if (auto normalized = normalizedAddress(sender.email)) return std::move(*normalized);
    return sender.email;
}

Date Screener::Pending::latestDate() const {
    Date latest = Date::min();
    for (const MessageSummary& message : messages) latest = std::max(latest, message.date);
    return latest;
}

Screener::Screener(ScreenerBook book, const std::vector<std::string>& myAddresses,
                   std::unordered_set<std::string> grandfathered, VIPList vips)
    : book(std::move(book)), grandfathered(std::move(grandfathered)), vips(std::move(vips)) {
    // The parameter hides the member of the same name, hence this->. Spellings that normalise
    // alike collapse into one entry.
    for (const std::string& address : myAddresses)
        if (auto normalized = normalizedAddress(address)) this->myAddresses.insert(std::move(*normalized));
}

std::unordered_set<std::string> Screener::grandfatheredSenders(Corpus corpus, const ScreenerBook& book) {
    std::unordered_set<std::string> result;
    if (!book.enabledSince) return result;
    for (const auto* messages : corpus)
        for (const MessageSummary& message : *messages) {
            if (!grandfathers(message, book)) continue;
            // front() exists here because grandfathers() has already refused messages without a
            // From address.
            if (auto normalized = normalizedAddress(message.from.front().email))
                result.insert(std::move(*normalized));
        }
    return result;
}

// The comparison is strict: a message dated exactly at enabledSince does not grandfather its
// sender, which agrees with senderVerdict, where screening applies from that instant on.
bool Screener::grandfathers(const MessageSummary& message, const ScreenerBook& book) {
    return book.enabledSince && message.date < *book.enabledSince && !message.from.empty();
}

std::unordered_set<std::string> Screener::grandfatheredSenders(const std::vector<MessageSummary>& messages,
                                                               const ScreenerBook& book) {
    const std::vector<MessageSummary>* corpus[] = {&messages};
    return grandfatheredSenders(corpus, book);
}

std::optional<ScreenerVerdict> Screener::decidedVerdict(const std::string& address) const {
    const auto found = book.decisions.find(address);
    if (found == book.decisions.end()) return std::nullopt;
    switch (found->second) {
        case ScreenerDecision::allowed:
            return ScreenerVerdict::inbox;
        case ScreenerDecision::blocked:
            return ScreenerVerdict::blocked;
        case ScreenerDecision::promotions:
            return ScreenerVerdict::promotions;
    }
    // Reached only by a stored value that matches no case above; the sender then counts as
    // undecided.
    return std::nullopt;
}

bool Screener::letsThrough(const std::string& address) const {
    return myAddresses.contains(address) || book.known.contains(address) || grandfathered.contains(address) ||
           vips.emails.contains(address);
}

ScreenerVerdict Screener::senderVerdict(const MessageSummary& message) const {
    const auto address =
        message.from.empty() ? std::nullopt : normalizedAddress(message.from.front().email);
    // The lambda may dereference address because the template returns before calling it when there
    // is no sender. A decision is consulted before the let-through sets, so a VIP the user blocked
    // stays blocked.
    return senderVerdict(address.has_value(), address ? decidedVerdict(*address) : std::nullopt, message.date,
                         [&] { return letsThrough(*address); });
}

bool Screener::referencesKnownConversation(const MessageSummary& message,
                                           const std::function<bool(const std::string&)>& alsoKnown) const {
    std::vector<std::string> references;
    // Both headers are reduced to the same keys that withConversations stores, so the lookups
    // below compare like with like. References that yield no key are dropped.
    const auto collect = [&references](std::string_view reference) {
        if (auto key = SnoozeBook::keyFor(reference)) references.push_back(std::move(*key));
    };
    if (message.inReplyTo) collect(*message.inReplyTo);
    if (message.references)
        for (const std::string_view reference : *message.references) collect(reference);
    if (references.empty()) return false;

    for (const std::string& reference : references)
        if (conversationIDs.contains(reference) || (alsoKnown && alsoKnown(reference))) return true;

    // The own domains are worked out only after every reference has failed the key lookups, which
    // need no such list.
    const std::vector<std::string> addresses(myAddresses.begin(), myAddresses.end());
    const std::vector<std::string> ownDomains = ProviderDetector::domainsOfAddresses(addresses);
    for (const std::string& reference : references)
        if (isOwnDomain(referenceDomain(reference), ownDomains)) return true;
    return false;
}

ScreenerVerdict Screener::verdict(const MessageSummary& message) const {
    // Screening is the only sender verdict that references can change: a reply from a blocked or
    // promotions sender keeps that verdict even inside a known conversation.
    const ScreenerVerdict fromSender = senderVerdict(message);
    if (fromSender != ScreenerVerdict::screening) return fromSender;
    return referencesKnownConversation(message) ? ScreenerVerdict::inbox : ScreenerVerdict::screening;
}

Screener Screener::withConversations(Corpus corpus) const {
    Screener copy = *this;
    // The new corpus replaces the earlier conversations rather than adding to them.
    copy.conversationIDs.clear();
    for (const auto* messages : corpus)
        for (const MessageSummary& message : *messages) {
            // Uses the sender's verdict, not verdict(), so the result does not depend on the order
            // of the messages, and a sender admitted only through a reference cannot make further
            // conversations known.
            if (senderVerdict(message) != ScreenerVerdict::inbox) continue;
            if (auto key = SnoozeBook::keyFor(message.messageID)) copy.conversationIDs.insert(std::move(*key));
        }
    return copy;
}

Screener Screener::withConversations(const std::vector<MessageSummary>& messages) const {
    const std::vector<MessageSummary>* corpus[] = {&messages};
    return withConversations(corpus);
}

ScreenerVerdict Screener::verdictForThread(const std::vector<MessageSummary>& messages) const {
    // The verdicts are ordered from most to least visible, so the smallest one wins.
    ScreenerVerdict best = ScreenerVerdict::blocked;
    for (const MessageSummary& message : messages) {
        best = std::min(best, verdict(message));
        // Nothing is smaller than inbox, so later messages can't change the result. Without one,
        // screening followed by promotions gives promotions.
        if (best == ScreenerVerdict::inbox) break;
    }
    return best;
}

std::vector<MessageSummary> Screener::blockedMessages(const std::vector<MessageSummary>& messages) const {
    std::vector<MessageSummary> result;
    for (const MessageSummary& message : messages)
        if (verdict(message) == ScreenerVerdict::blocked) result.push_back(message);
    return result;
}

std::vector<Screener::Pending> Screener::pending(const std::vector<MessageSummary>& messages) const {
    std::vector<Pending> entries;
    std::map<std::string, std::size_t> indexOf;
    for (const MessageSummary& message : messages) {
        // A screening verdict already implies a From address that normalises, since senderVerdict
        // answers inbox otherwise. The checks here and below keep front() and the dereference
        // valid without leaning on that.
        if (message.from.empty() || verdict(message) != ScreenerVerdict::screening) continue;
        auto address = normalizedAddress(message.from.front().email);
        if (!address) continue;
        // The index is the slot the next push_back fills. For senders A, B, A the map holds A at 0
        // and B at 1, and the third message finds 0 and joins the first entry. Indexes stay valid
        // when the vector reallocates, where references would not.
        const auto [found, inserted] = indexOf.try_emplace(std::move(*address), entries.size());
        if (inserted) entries.push_back(Pending{message.from.front(), {}});
        entries[found->second].messages.push_back(message);
    }
    // Holds the sort keys beside the entry, so each is computed once and not in every comparison.
    struct Keyed {
        Date latest;
        std::string id;
        Pending entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (Pending& entry : entries) {
        // Both keys must be taken before the entry is moved, as they are read from its messages
        // and sender.
        const Date latest = entry.latestDate();
        std::string id = entry.id();
        keyed.push_back({latest, std::move(id), std::move(entry)});
    }
    // Each entry has its own normalised address, so no two ids are equal and the order is fully
    // determined although std::sort is not stable.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.latest != b.latest) return a.latest > b.latest;
        return a.id > b.id;
    });
    std::vector<Pending> result;
    result.reserve(keyed.size());
    for (Keyed& each : keyed) result.push_back(std::move(each.entry));
    return result;
}

}  // namespace corvane
