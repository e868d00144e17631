#pragma once
// The message list in two pure stages. base() decides which loaded messages may show at all,
// builds the conversations and gives each its built-in tab and tab target; the app reruns it
// only when its input changes. rows() applies the view options (tab, quick filter, pinned and VIP
// sections, grouping by sender) and counts everything the tab pills and filter chips show; it is
// cheap enough to rerun on every option change. Neither keeps state or reads a clock.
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

}  // namespace corvane::ListProjection
