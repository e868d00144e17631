#pragma once
// The message list in two pure stages. base() decides which loaded messages may show at all,
// builds the conversations and gives each its built-in tab and tab target; the app reruns it
// only when its input changes. rows() applies the view options (tab, quick filter, pinned and VIP
// sections, grouping by sender) and counts everything the tab pills and filter chips show; it is
// cheap enough to rerun on every option change. Neither keeps state or reads a clock.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "MessageRows/ListBase.h"
#include "MessageRows/ListBaseInput.h"
#include "MessageRows/ListRows.h"
#include "MessageRows/ListRowsOptions.h"

namespace corvane {
class TriageSenders;
}

namespace corvane::ListProjection {

// Outside a search, snoozed messages are hidden and, in an inbox, muted conversations and
// screened-out senders too; conversations back from a snooze come first in every case.
ListBase base(const ListBaseInput& input);

// What appended() needs to know of a base's conversations, kept from one page to the next: by
// which conversation each identifier key (MessageThreader::identifierKey) of their messages
// threads, which conversations hold a message of each normalised subject, and the oldest message.
// In the unified inbox keys, subjects and the oldest message are each account's, as accounts
// never share a conversation. A conversation is known by its slot, which stays while new ones
// are slotted in ahead of it.
struct ThreadIndex {
    std::unordered_map<std::string, std::uint32_t> byKey;                    // to a slot
    std::unordered_map<std::string, std::vector<std::uint32_t>> bySubject;  // to slots
    std::map<std::string, std::pair<Date, std::uint32_t>> oldest;            // (date, uid), by account
    std::vector<std::uint32_t> positionOf;                                   // by slot
    std::vector<std::uint32_t> slotAt;                                       // by position
    bool built = false;
};

// Where appended() put the page's conversations.
struct AppendedPlaces {
    std::vector<std::size_t> replaced;  // in the base before, of those the page grew; ascending
    std::vector<std::size_t> added;     // in the result, of those the page brought; ascending
};

// base() of `input` when `before`, the base of its first `beforeCount` messages computed with
// the clock at `then`, is known and the rest is an older page: only the page's messages are
// judged, threaded and classified, with the listed conversations they may thread with (by an
// identifier or a subject, as far as that reaches). Those take the page's messages in their
// place; the others stay as they are, and conversations of the page alone follow them. In the
// unified inbox `input.messages` is the merged list and `unifiedPage` the positions in it of the
// page's messages (ascending), each older than every listed message of its account; conversations
// of the page alone are slotted among the listed ones by their newest message or, each message
// alone, where the merged list puts them. `index` describes `before`
// (built here when it is not) and describes the result afterwards; `senders`, when given, holds
// the senders judged for earlier pages and takes this page's; `places`, when given, takes
// where the page's conversations went. nullopt (nothing changed) where only base() can tell: a
// search, a page that lets the Screener (which learns from every listed message) through mail it
// kept out, a new conversation as new as another in the unified inbox, a page not older than every listed message (of
// its account), a snooze ended since `then` or on the page, or a page that joins or splits listed
// conversations.
std::optional<ListBase> appended(const ListBase& before, std::size_t beforeCount, Date then, const ListBaseInput& input,
                                 ThreadIndex& index, AppendedPlaces* places = nullptr,
                                 std::span<const std::uint32_t> unifiedPage = {}, TriageSenders* senders = nullptr);

// The base of a list whose messages changed in their \Seen and \Flagged flags alone, which no
// stage of a base reads but the conversations' messages themselves and the digest's facts:
// `flagsOf` gives the new flags of a listed message that changed (nullptr for the others). The
// conversations holding one are copied with the new flags and take their places; every other
// conversation, tab, target and screened position stays. What base() would give of the list.
ListBase reflagged(const ListBase& before, const std::function<const FlagList*(const MessageSummary&)>& flagsOf);

// Every count covers all of `base`'s conversations (targets) or the selected tab's (filters),
// before the quick filter; the lists keep the base's order.
ListRows rows(const ListBase& base, const ListRowsOptions& options);

// rows() of a base that lost whole conversations, by patching the rows of the base before:
// `rows` is rows(before, options), `dropped` the positions of the lost conversations in `before`
// (ascending), and the base now holds the others in their order. The lost ones leave every
// list and count; nothing else is placed again. Returns how many conversations were placed, or
// nullopt, leaving `rows` as it was, where a patch can't give what rows() would (a sender group
// that shrinks, the folded pinned section opening or closing): then call rows().
std::optional<std::size_t> withoutThreads(ListRows& rows, const ListBase& before, std::span<const std::size_t> dropped,
                                          const ListRowsOptions& options);

// The rows of a base that took an older page (appended() above): `rows` is rows(before, options),
// and `after` is `before` with the conversations at `replaced` (ascending, positions in `before`)
// grown in place and new ones at `added` (ascending, positions in `after`). Only those are placed:
// the grown ones must show in the section they showed in, the new ones in the main list (or
// nowhere). Returns how many conversations were placed, or nullopt, leaving `rows` as it was,
// where that doesn't hold or sender groups are shown: then call rows().
std::optional<std::size_t> withAppended(ListRows& rows, const ListBase& before, const ListBase& after,
                                        std::span<const std::size_t> replaced, std::span<const std::size_t> added,
                                        const ListRowsOptions& options);

// Whether `rows`, which is rows(base, previous), is also rows(base, options): the options are the
// same but for the kept messages, and every conversation whose keeping changes shows where it
// showed anyway. Places only those; returns how many placements that took, or nullopt when the
// rows would change.
std::optional<std::size_t> rekept(const ListRows& rows, const ListBase& base, const ListRowsOptions& previous,
                                  const ListRowsOptions& options);

}  // namespace corvane::ListProjection
