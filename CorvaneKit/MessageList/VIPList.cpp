/*
 * Keeps the VIP set and answers whether a sender is in it. The list constructor, contains, insert
 * and remove pass their text through normalizedAddress first, so different spellings with the same
 * normalised form count as one entry. The set has no order of its own, which is why writing sorts
 * it and hashing sums over it.
 */
#include "MessageList/VIPList.h"

#include <algorithm>

#include "MIME/NormalizedAddress.h"
#include "Support/HashCombine.h"

namespace corvane {

VIPList::VIPList(const std::vector<std::string>& list) {
    for (const std::string& email : list)
        if (auto normalized = normalizedAddress(email)) emails.insert(std::move(*normalized));
}

std::vector<std::string> VIPList::sortedEmails() const {
    std::vector<std::string> sorted(emails.begin(), emails.end());
    // Iteration order of an unordered set is unspecified; sorting gives equal sets the same stored
    // list.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

bool VIPList::contains(std::string_view email) const {
    const auto normalized = normalizedAddress(email);
    return normalized && emails.contains(*normalized);
}

bool VIPList::matches(const MessageSummary& message) const {
    // With no VIPs this skips normalising every From address.
    if (emails.empty()) return false;
    return std::any_of(message.from.begin(), message.from.end(),
                       [this](const MailAddress& address) { return contains(address); });
}

bool VIPList::insert(std::string_view email) {
    auto normalized = normalizedAddress(email);
    // False both for a text that does not normalise and for an address already in the set.
    return normalized && emails.insert(std::move(*normalized)).second;
}

bool VIPList::remove(std::string_view email) {
    const auto normalized = normalizedAddress(email);
    return normalized && emails.erase(*normalized) > 0;
}

void JsonCodec<VIPList>::write(const JsonWriter& out, const VIPList& value) {
    out.object().set("emails", value.sortedEmails());
}

JsonResult<VIPList> JsonCodec<VIPList>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    std::vector<std::string> emails;
    o.required("emails", emails);
    VIPList list;
    // Bypasses the list constructor, so entries must already be normalised for contains to find
    // them; repeated texts collapse into one.
    list.emails.insert(emails.begin(), emails.end());
    return o.result(std::move(list));
}

}  // namespace corvane

std::size_t std::hash<corvane::VIPList>::operator()(const corvane::VIPList& value) const noexcept {
    // A set has no order: the element hashes are summed.
    std::size_t sum = value.emails.size();
    // Equal sets may iterate in different orders, and addition gives the same total for each of
    // them.
    for (const std::string& email : value.emails) sum += corvane::hashCombined(0, std::hash<std::string>{}(email));
    return sum;
}
