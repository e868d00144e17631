/*
 * Keeps the user's dismissals and tells whether one of them applies to a message. Storing and
 * asking build their keys the same way, through SnoozeBook::keyFor for messages and
 * normalizedAddress for senders; if one side changed alone, entries would stop matching. The codec
 * and the hash cover the same three collections.
 */
#include "Organize/ReplyDismissals.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "Accounts/SnoozeBook.h"
#include "MIME/NormalizedAddress.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Without an "@", rfind gives npos, and npos + 1 wraps to 0, so the whole string comes back.
std::string domainOf(const std::string& address) { return address.substr(address.rfind('@') + 1); }

// The sender's key. A sender written with its display name ("Ann <ann@x.org>") keys by the
// address in its brackets: normalised as it stands it would keep the name and the bracket and
// never match a message's sender.
std::optional<std::string> senderKey(std::string_view sender) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(sender);
    const std::size_t open = trimmed.rfind('<');
    // The part handed on keeps both brackets. With "<" at position 0 there is no name to cut off,
    // so the text goes on whole below.
    if (open != std::string_view::npos && open > 0 && trimmed.ends_with('>'))
        return normalizedAddress(trimmed.substr(open));
    return normalizedAddress(trimmed);
}

}  // namespace

bool ReplyDismissals::isDismissed(const MessageSummary& message) const {
    if (const auto key = SnoozeBook::keyFor(message.messageID); key && messages.contains(*key)) return true;
    // front() below needs at least one sender. Only the first one is looked at.
    if (message.from.empty()) return false;
    const auto sender = normalizedAddress(message.from.front().email);
    if (!sender) return false;
    return senders.contains(*sender) || domains.contains(domainOf(*sender));
}

bool ReplyDismissals::dismiss(const std::vector<MessageSummary>& conversation, Date at) {
    if (conversation.empty()) return false;
    // Only the last message's key is stored, so a later message with its own Message-ID is not
    // covered by this dismissal.
    const auto key = SnoozeBook::keyFor(conversation.back().messageID);
    if (!key) return false;
    // Dismissing the same message again replaces its date, which makes it one of the newer entries
    // without adding one.
    messages.insert_or_assign(*key, at);
    if (messages.size() <= messageLimit) return true;
    // The map is ordered by key, not by age, so a copy is sorted by date; entries with equal dates
    // stay in key order. Usually one entry goes (2001 held, 1 erased), but read() sets no limit,
    // so 2005 loaded entries plus a new one lose 6.
    std::vector<std::pair<std::string, Date>> entries(messages.begin(), messages.end());
    std::ranges::stable_sort(entries, {}, &std::pair<std::string, Date>::second);
    for (std::size_t i = 0; i < entries.size() - messageLimit; ++i) messages.erase(entries[i].first);
    return true;
}

void ReplyDismissals::skip(std::string_view sender, bool wholeDomain) {
    const auto address = senderKey(sender);
    if (!address) return;
    if (wholeDomain)
        domains.insert(domainOf(*address));
    else
        senders.insert(*address);
}

void ReplyDismissals::unskip(std::string_view sender) {
    const auto address = senderKey(sender);
    if (!address) return;
    senders.erase(*address);
    // Lifts the domain for all its senders. Other addresses of that domain that were skipped
    // singly stay in senders.
    domains.erase(domainOf(*address));
}

void JsonCodec<ReplyDismissals>::write(const JsonWriter& out, const ReplyDismissals& value) {
    out.object()
        .set("messages", value.messages)
        .set("senders", std::vector<std::string>(value.senders.begin(), value.senders.end()))
        .set("domains", std::vector<std::string>(value.domains.begin(), value.domains.end()));
}

JsonResult<ReplyDismissals> JsonCodec<ReplyDismissals>::read(const JsonReader& in) {
    // The probe serves only to reject a value that is not an object; the members are then read one
    // by one, so that one bad member does not spoil the others.
    if (const JsonObjectReader probe(in); !probe.ok()) return std::unexpected(*probe.firstError());
    ReplyDismissals value;
    if (const auto messages = in.member("messages"))
        if (auto read = messages->read<std::map<std::string, Date>>()) value.messages = std::move(*read);
    // Entries go in as stored, without being normalised again; repeated ones collapse in the set.
    for (auto [key, field] : {std::pair{"senders", &value.senders}, std::pair{"domains", &value.domains}})
        if (const auto member = in.member(key))
            if (auto read = member->read<std::vector<std::string>>())
                field->insert(read->begin(), read->end());
    return value;
}

}  // namespace corvane

std::size_t std::hash<corvane::ReplyDismissals>::operator()(
    const corvane::ReplyDismissals& value) const noexcept {
    std::size_t seed = value.messages.size();
    for (const auto& [key, at] : value.messages) {
        corvane::hashCombine(seed, std::hash<std::string>{}(key));
        corvane::hashCombine(seed, std::hash<std::int64_t>{}(at.time_since_epoch().count()));
    }
    // Each set's size goes in before its entries, marking where one set ends. One address in
    // senders mixes in 1, address, 0; the same address in domains mixes in 0, 1, address. Both
    // containers are ordered, so equal values are walked in the same order.
    for (const auto* set : {&value.senders, &value.domains}) {
        corvane::hashCombine(seed, set->size());
        for (const std::string& entry : *set) corvane::hashCombine(seed, std::hash<std::string>{}(entry));
    }
    return seed;
}
