/*
 * Collects the messages that one address sent or received and draws the card's values from them.
 * Both constructors end in the one over spans, which compares addresses by a normalized key and
 * keeps pointers to the matches. Received and sent matches are merged into one timeline, newest
 * first, for the dates and subjects, while the name is looked for in the matches as the lists
 * order them.
 */
#include "MessageList/PersonSummary.h"

#include <algorithm>
#include <unordered_set>

#include "MIME/NormalizedAddress.h"
#include "MessageList/Correspondent.h"
#include "MessageList/MessageThreader.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// An address that has no normalized form compares unequal to every key and is passed over.
std::optional<MailAddress> firstMatch(const AddressList& addresses, const std::string& key) {
    for (const MailAddress& a : addresses)
        if (normalizedAddress(a.email) == key) return a;
    return std::nullopt;
}

}  // namespace

PersonSummary::PersonSummary(std::string_view address, const std::vector<MessageSummary>& received,
                             const std::vector<MessageSummary>& sent, std::size_t subjectLimit)
    : PersonSummary(address, Lists{received}, Lists{sent}, subjectLimit) {}

PersonSummary::PersonSummary(std::string_view address, const Lists& received, const Lists& sent,
                             std::size_t subjectLimit)
    : email(address) {
    // An address that can't be normalized is still looked up, by its lower-cased text.
    const std::string key = normalizedAddress(address).value_or(text::lowercased(address));

    std::vector<const MessageSummary*> receivedMatches;
    for (const auto& list : received)
        for (const MessageSummary& m : list)
            if (!m.isDraft() && firstMatch(m.from, key)) receivedMatches.push_back(&m);
    std::vector<const MessageSummary*> sentMatches;
    // The || makes a message naming the address in both To and Cc a single match.
    for (const auto& list : sent)
        for (const MessageSummary& m : list)
            if (!m.isDraft() && (firstMatch(m.to, key) || firstMatch(m.cc, key))) sentMatches.push_back(&m);
    this->received = static_cast<std::int64_t>(receivedMatches.size());
    this->sent = static_cast<std::int64_t>(sentMatches.size());

    std::vector<const MessageSummary*> timeline = receivedMatches;
    timeline.insert(timeline.end(), sentMatches.begin(), sentMatches.end());
    // Stable, so among equal dates received messages stay ahead of sent ones and each group keeps
    // its list order.
    std::stable_sort(timeline.begin(), timeline.end(),
                     [](const MessageSummary* a, const MessageSummary* b) { return a->date > b->date; });
    if (!timeline.empty()) {
        lastDate = timeline.front()->date;
        firstDate = timeline.back()->date;
    }

    std::unordered_set<std::string> taken;
    for (const MessageSummary* m : timeline) {
        // Tested before adding, so a limit of 0 gives no subjects.
        if (recentSubjects.size() >= subjectLimit) break;
        std::string t = MessageThreader::normalizedSubject(m->subject);
        // Subjects with the same normalized form are listed once, in the wording of the newest
        // message; skipped ones don't use up the limit.
        if (t.empty() || !taken.insert(std::move(t)).second) continue;
        recentSubjects.push_back(displaySubject(m->subject));
    }

    for (const MessageSummary* m : receivedMatches) {
        // The dereference relies on receivedMatches holding only messages whose From matched this
        // key. The first usable name ends the constructor, so anything added after these loops
        // would be skipped whenever a name is found.
        name = Correspondent::cleanedName(firstMatch(m->from, key)->name);
        if (name) return;
    }
    for (const MessageSummary* m : sentMatches) {
        std::optional<MailAddress> a = firstMatch(m->to, key);
        // A sent match has the address in To or Cc, so the second lookup succeeds when the first
        // doesn't.
        if (!a) a = firstMatch(m->cc, key);
        name = Correspondent::cleanedName(a->name);
        if (name) return;
    }
}

// Cuts through the first colon for as long as a prefix is recognized: "Re: Re: Lunch" becomes "Re:
// Lunch", then "Lunch". Each pass shortens the text, so the loop ends.
std::string PersonSummary::displaySubject(std::string_view subject) {
    std::string_view t = text::trimWhitespaceAndNewlines(subject);
    while (MessageThreader::hasReplyPrefix(t)) {
        const std::size_t colon = t.find(':');
        if (colon == std::string_view::npos) break;
        t = text::trimWhitespace(t.substr(colon + 1));
    }
    return std::string(t);
}

}  // namespace corvane

std::size_t std::hash<corvane::PersonSummary>::operator()(const corvane::PersonSummary& value) const noexcept {
    const std::hash<std::string> text;
    auto date = [](const std::optional<corvane::Date>& d) {
        // The added 1 keeps a present date whose hash is 0 apart from an absent one.
        return d ? std::hash<corvane::Date::rep>{}(d->time_since_epoch().count()) + 1 : 0;
    };
    std::size_t seed = text(value.email);
    corvane::hashCombine(seed, value.name ? text(*value.name) + 1 : 0);
    corvane::hashCombine(seed, date(value.firstDate));
    corvane::hashCombine(seed, date(value.lastDate));
    corvane::hashCombine(seed, std::hash<std::int64_t>{}(value.received));
    corvane::hashCombine(seed, std::hash<std::int64_t>{}(value.sent));
    corvane::hashCombine(seed, value.recentSubjects.size());
    for (const std::string& s : value.recentSubjects) corvane::hashCombine(seed, text(s));
    return seed;
}
