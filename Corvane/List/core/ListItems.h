#pragma once
// The lines of the message list from one computed list: the VIP section with its header, the
// pinned section (its header always, its conversations while unfolded), then the main rows under
// "Everything Else" when there are VIPs, sender groups followed by their conversations while open.
#include <cstddef>
#include <optional>
#include <vector>

#include "List/core/ListChange.h"
#include "List/core/ListItem.h"
#include "MessageRows/ListRows.h"

namespace corvane::ListItems {

std::vector<ListItem> build(const ListRows& rows, bool loadingOlder);
// How many lines build() makes of these rows, without spelling them out.
std::size_t lineCount(const ListRows& rows, bool loadingOlder);

// The last conversation of every conversation in the list (ListRows::all); "" for none. Reaching
// it asks for older mail.
std::string lastConversationKey(const ListRows& rows);

// The row steps that turn `before` into `after`, lines told apart by key: no steps when the keys
// are the same, none at all (nullopt) when so much moved that the list is better rebuilt. Reads
// only its arguments, so a long list's steps may be worked out off the main thread.
std::optional<std::vector<ListChange>> changes(const std::vector<ListItem>& before,
                                               const std::vector<ListItem>& after);

}  // namespace corvane::ListItems
