#pragma once
// The message list in two pure stages. base() decides which loaded messages may show at all,
// builds the conversations and gives each its built-in tab and tab target; the app reruns it
// only when its input changes. rows() applies the view options (tab, quick filter, pinned and VIP
// sections, grouping by sender) and counts everything the tab pills and filter chips show; it is
// cheap enough to rerun on every option change. Neither keeps state or reads a clock.
#include <cstddef>
#include <optional>
#include <span>

#include "MessageRows/ListBase.h"
#include "MessageRows/ListBaseInput.h"
#include "MessageRows/ListRows.h"
#include "MessageRows/ListRowsOptions.h"

namespace corvane::ListProjection {

// Outside a search, snoozed messages are hidden and, in an inbox, muted conversations and
// screened-out senders too; conversations back from a snooze come first in every case.
ListBase base(const ListBaseInput& input);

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

// Whether `rows`, which is rows(base, previous), is also rows(base, options): the options are the
// same but for the kept messages, and every conversation whose keeping changes shows where it
// showed anyway. Places only those; returns how many placements that took, or nullopt when the
// rows would change.
std::optional<std::size_t> rekept(const ListRows& rows, const ListBase& base, const ListRowsOptions& previous,
                                  const ListRowsOptions& options);

}  // namespace corvane::ListProjection
