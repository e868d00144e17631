#pragma once
// The screener's lasting half: the user's decision per sender, the addresses let through without
// one (people the user wrote to), when screening was switched on and when each decision was
// taken. Every address is normalised (normalizedAddress) before it is looked up or stored; one
// that does not normalise is never stored. A plain value: the app and the background helper each
// keep a copy and save it whole as "Screener.json".
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Support/Date.h"
#include "Support/Json.h"
#include "Triage/ScreenerDecision.h"

namespace corvane {

struct ScreenerBook {
    // The book's file in the support folder, without ".json".
    static constexpr std::string_view bookName = "Screener";

    // Hashed: every message of every list rebuild looks its sender up here.
    std::unordered_map<std::string, ScreenerDecision> decisions;
    std::unordered_set<std::string> known;
    std::optional<Date> enabledSince;  // absent: screening is off
    std::map<std::string, Date> decidedAt;

    bool isEnabled() const { return enabledSince.has_value(); }
    // Switches screening on at `now`: enabledSince is `now` rounded up to the whole second, as
    // the file keeps it, so the book read back after a restart judges mail as this one does
    // (mail dated in the switch's own second counts as older, before and after).
    void switchOn(Date now);
    // The decision under the normalised address; nullopt when it does not normalise or has none.
    std::optional<ScreenerDecision> decision(std::string_view address) const;
    // Records `decision` dated `at`, or with nullopt forgets the decision and its date; `known`
    // is left alone. Returns the decision stored before; nothing changes for an address that does
    // not normalise.
    std::optional<ScreenerDecision> setDecision(std::optional<ScreenerDecision> decision,
                                                std::string_view address, Date at);
    // Adds to `known` every address that normalises and has no decision (a blocked sender stays
    // blocked); true when one was newly added, which is when the caller saves.
    bool allowNew(const std::vector<std::string>& addresses);
    // The addresses decided promotions.
    std::unordered_set<std::string> promotionSenders() const;
    // The addresses decided blocked, in ascending text order.
    std::vector<std::string> blockedSenders() const;

    friend bool operator==(const ScreenerBook&, const ScreenerBook&) = default;
};

// {"decidedAt": {...}, "decisions": {...}, "enabledSince": date, "known": [...]}: enabledSince only
// while on, known in ascending order. decidedAt, decisions and known are required; an unknown
// decision fails the whole book.
template <>
struct JsonCodec<ScreenerBook> {
    static void write(const JsonWriter& out, const ScreenerBook& value);
    static JsonResult<ScreenerBook> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::ScreenerBook> {
    std::size_t operator()(const corvane::ScreenerBook& value) const noexcept;
};
