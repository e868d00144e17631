#pragma once
// The lines of the message list from one computed list: the VIP section with its header, the
// pinned section (its header always, its conversations while unfolded), then the main rows under
// "Everything Else" when there are VIPs, sender groups followed by their conversations while open.
#include <vector>

#include "List/core/ListItem.h"
#include "MessageRows/ListRows.h"

namespace corvane::ListItems {

std::vector<ListItem> build(const ListRows& rows, bool loadingOlder);

// The last conversation of every conversation in the list (ListRows::all); "" for none. Reaching
// it asks for older mail.
std::string lastConversationKey(const ListRows& rows);

}  // namespace corvane::ListItems
