#pragma once
// Its organise entries (OrganizeContextMenuItems) go last.
// The message list's context menu: which entries a right click offers for the rows it is for
// (one conversation, a sender group, or several rows), and what each does. Titles are decided when
// the menu opens, from the rows shown and the store's state then; an entry that acts on the
// selection first makes the menu's rows the selection.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "List/core/ListMenuEntry.h"
#include "MessageRows/ListRows.h"

namespace corvane {

class MailStore;
struct MessageSummary;


class ListMenu {
public:
    // The menu for the rows `ids` (a right-clicked row alone, or the selection it belongs to).
    static std::vector<ListMenuEntry> entries(MailStore& store, const ListRows& rows, const std::set<std::string>& ids);
    // Runs the entry `action` of that menu; an action the menu doesn't hold does nothing.
    static void perform(MailStore& store, const ListRows& rows, const std::set<std::string>& ids, std::string_view action);
    // Runs a command of the selection as it stands (the bulk panel's buttons, the several-rows
    // menu): a sender-group row stands for all of its group's conversations.
    static void performOnSelection(MailStore& store, std::string_view action);
    // Whether the entry `action` runs inside the list's spring (ListMotion): the entries that take
    // conversations out of the list (archive, trash, junk and back, mute), fold or unfold a sender
    // group, archive a group's mail or stop grouping.
    static bool animated(std::string_view action);

    // The message lies in its own account's Junk (Trash) mailbox, wherever the list shows it.
    static bool inOwnJunk(const MailStore& store, const MessageSummary& message);
    static bool inOwnTrash(const MailStore& store, const MessageSummary& message);
};

}  // namespace corvane
