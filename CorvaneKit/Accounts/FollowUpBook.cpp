#include "Accounts/FollowUpBook.h"

#include <algorithm>
#include <unordered_set>

#include "Accounts/SnoozeBook.h"
#include "MIME/NormalizedAddress.h"
#include "Support/HashCombine.h"

namespace corvane {

FollowUpBook::FollowUpBook(const std::vector<FollowUp>& list) {
    for (const FollowUp& followUp : list) items.insert_or_assign(followUp.messageID, followUp);
}

void FollowUpBook::add(FollowUp followUp) {
    auto key = SnoozeBook::keyFor(followUp.messageID);
    if (!key) return;
    followUp.messageID = *key;
    items.insert_or_assign(std::move(*key), std::move(followUp));
}

std::optional<FollowUp> FollowUpBook::remove(std::string_view messageID) {
    const auto key = SnoozeBook::keyFor(messageID);
    if (!key) return std::nullopt;
    const auto found = items.find(*key);
    if (found == items.end()) return std::nullopt;
    FollowUp removed = std::move(found->second);
    items.erase(found);
    return removed;
}

std::vector<FollowUp> FollowUpBook::sortedItems() const {
    std::vector<FollowUp> result;
    result.reserve(items.size());
    for (const auto& [key, followUp] : items) result.push_back(followUp);
    // UTF-8 byte order is scalar order.
    std::stable_sort(result.begin(), result.end(), [](const FollowUp& a, const FollowUp& b) {
        if (a.due != b.due) return a.due < b.due;
        return a.messageID < b.messageID;
    });
    return result;
}

FollowUpBook::Check FollowUpBook::check(const std::vector<MessageSummary>& messages,
                                        const std::vector<std::string>& ownAddresses, Date now) {
    Check result;
    if (items.empty()) return result;

    std::unordered_set<std::string> own;
    for (const std::string& address : ownAddresses)
        if (auto normalized = normalizedAddress(address)) own.insert(std::move(*normalized));

    // Keys in the order first noted, so the answered list follows the messages.
    std::vector<std::string> answeredKeys;
    std::unordered_set<std::string> noted;
    const auto note = [&](std::string_view reference) {
        auto key = SnoozeBook::keyFor(reference);
        if (!key || !items.contains(*key) || noted.contains(*key)) return;
        noted.insert(*key);
        answeredKeys.push_back(std::move(*key));
    };
    for (const MessageSummary& message : messages) {
        if (!message.from.empty()) {
            const auto sender = normalizedAddress(message.from.front().email);
            if (sender && own.contains(*sender)) continue;  // the user's own mail is never a reply
        }
        if (message.inReplyTo) note(*message.inReplyTo);
        if (message.references)
            for (const std::string_view reference : *message.references) note(reference);
    }
    for (const std::string& key : answeredKeys) {
        const auto found = items.find(key);
        result.answered.push_back(std::move(found->second));
        items.erase(found);
    }
    for (auto& [key, followUp] : items) {
        if (followUp.notified || followUp.due > now) continue;
        result.due.push_back(followUp);
        followUp.notified = true;
    }
    const auto byDue = [](const FollowUp& a, const FollowUp& b) { return a.due < b.due; };
    std::stable_sort(result.answered.begin(), result.answered.end(), byDue);
    std::stable_sort(result.due.begin(), result.due.end(), byDue);
    return result;
}

std::optional<Date> FollowUpBook::nextDue(Date after) const {
    std::optional<Date> earliest;
    for (const auto& [key, followUp] : items)
        if (!followUp.notified && followUp.due > after && (!earliest || followUp.due < *earliest))
            earliest = followUp.due;
    return earliest;
}

bool FollowUpBook::pruneNotified(Date cutoff) {
    return std::erase_if(items, [cutoff](const auto& item) {
               return item.second.notified && item.second.due < cutoff;
           }) > 0;
}

void JsonCodec<FollowUpBook>::write(const JsonWriter& out, const FollowUpBook& value) {
    out.object().set("items", value.items);
}

JsonResult<FollowUpBook> JsonCodec<FollowUpBook>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    FollowUpBook book;
    object.required("items", book.items);
    return object.result(std::move(book));
}

}  // namespace corvane

std::size_t std::hash<corvane::FollowUpBook>::operator()(const corvane::FollowUpBook& value) const noexcept {
    std::size_t seed = value.items.size();
    for (const auto& [key, followUp] : value.items) {
        corvane::hashCombine(seed, std::hash<std::string>{}(key));
        corvane::hashCombine(seed, std::hash<corvane::FollowUp>{}(followUp));
    }
    return seed;
}
