#pragma once
// The message list in two pure stages. base() decides which loaded messages may show at all,
// builds the conversations and gives each its built-in tab and tab target; the app reruns it
// only when its input changes. rows() applies the view options (tab, quick filter, pinned and VIP
// sections, grouping by sender) and counts everything the tab pills and filter chips show; it is
// cheap enough to rerun on every option change. Neither keeps state or reads a clock.
#include <cstddef>
#include <cstdint>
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

namespace corvane::ListProjection {

// Outside a search, snoozed messages are hidden and, in an inbox, muted conversations and
// screened-out senders too; conversations back from a snooze come first in every case.
ListBase base(const ListBaseInput& input);

// What appended() needs to know of a base's conversations, kept from one page to the next: by
// which conversation each identifier key (MessageThreader::identifierKey) of their messages
// threads, which conversations hold a message of each normalised subject, and the oldest message.
struct ThreadIndex {
    std::unordered_map<std::string, std::uint32_t> byKey;
    std::unordered_map<std::string, std::vector<std::uint32_t>> bySubject;
    std::optional<std::pair<Date, std::uint32_t>> oldest;  // (date, uid)
    bool built = false;
};

// base() of `input` when `before`, the base of its first `beforeCount` messages computed with
// the clock at `then`, is known and the rest is an older page: only the page's messages are
// judged, threaded and classified, with the listed conversations they may thread with (by an
// identifier or a subject, as far as that reaches). Those take the page's messages in their
// place; the others stay as they are, and conversations of the page alone follow them. `index`
// describes `before` (built here when it is not) and describes the result afterwards. nullopt
// (nothing changed) where only base() can tell: a search, the unified inbox, a page that lets
// the Screener (which learns from every listed message) through mail it kept out, a page not
// older than every listed message, a snooze ended since `then` or on the page, or a page that
// joins or splits listed conversations.
std::optional<ListBase> appended(const ListBase& before, std::size_t beforeCount, Date then, const ListBaseInput& input,
                                 ThreadIndex& index);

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
// and `after` is `before` with the conversations at `replaced` (ascending) grown in place and new
// ones added at its end. Only those are placed: the grown ones must show in the section they
// showed in, the new ones in the main list (or nowhere). Returns how many conversations were
// placed, or nullopt, leaving `rows` as it was, where that doesn't hold or sender groups are
// shown: then call rows().
std::optional<std::size_t> withAppended(ListRows& rows, const ListBase& before, const ListBase& after,
                                        std::span<const std::size_t> replaced, const ListRowsOptions& options);

// Whether `rows`, which is rows(base, previous), is also rows(base, options): the options are the
// same but for the kept messages, and every conversation whose keeping changes shows where it
// showed anyway. Places only those; returns how many placements that took, or nullopt when the
// rows would change.
std::optional<std::size_t> rekept(const ListRows& rows, const ListBase& base, const ListRowsOptions& previous,
                                  const ListRowsOptions& options);

}  // namespace corvane::ListProjection
