#pragma once
// The follow-up reminders of all accounts, keyed by the sent message's Message-ID key. A plain
// value shared through "FollowUps.json" by the app and the background helper: each loads the
// whole book, changes it here and saves it whole. Nothing here fails.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/FollowUp.h"
#include "Accounts/MessageSummary.h"
#include "Support/Date.h"
#include "Support/Json.h"

namespace corvane {

struct FollowUpBook {
    // The book's file in the support folder, without ".json".
    static constexpr std::string_view bookName = "FollowUps";

    std::map<std::string, FollowUp> items;

    // What one check found; not stored.
    struct Check {
        std::vector<FollowUp> answered;  // removed because a reply arrived
        std::vector<FollowUp> due;       // became due now, as they were before being marked
        friend bool operator==(const Check&, const Check&) = default;
    };

    FollowUpBook() = default;
    // Each follow-up under its messageID exactly as it stands (the key rule is not applied); of
    // two with the same messageID the later one stays.
    explicit FollowUpBook(const std::vector<FollowUp>& list);

    // Stores the follow-up under its Message-ID key (SnoozeBook::keyFor), with messageID set to
    // the key, replacing any there; ignored without a key.
    void add(FollowUp followUp);
    // The follow-up removed under the key of `messageID`; nullopt without a key or an entry.
    std::optional<FollowUp> remove(std::string_view messageID);
    // Every follow-up, due ascending, equal dues by messageID in scalar order.
    std::vector<FollowUp> sortedItems() const;

    // Removes the follow-ups that a message in `messages` answers (through In-Reply-To or
    // References, and not sent from one of `ownAddresses`), then marks the unnotified ones due at
    // `now` as notified. Both lists come back sorted by due (stable).
    Check check(const std::vector<MessageSummary>& messages, const std::vector<std::string>& ownAddresses,
                Date now);
    // The earliest due later than `after` among the unnotified follow-ups.
    std::optional<Date> nextDue(Date after) const;
    // Removes the notified follow-ups due strictly before `cutoff`; true when any went.
    bool pruneNotified(Date cutoff);

    friend bool operator==(const FollowUpBook&, const FollowUpBook&) = default;
};

// {"items": {key: follow-up, ...}}; the keys are taken as they stand. Strict: one bad follow-up
// fails the book.
template <>
struct JsonCodec<FollowUpBook> {
    static void write(const JsonWriter& out, const FollowUpBook& value);
    static JsonResult<FollowUpBook> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::FollowUpBook> {
    std::size_t operator()(const corvane::FollowUpBook& value) const noexcept;
};
