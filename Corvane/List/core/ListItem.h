#pragma once
// Its fields are the row's context (RowContext).
// One line of the message list as the view lays it out: a section header, a sender group's row,
// a conversation, or the row that says older mail is loading. Lines are told apart by `key`, which
// stays the same while the line stays (a conversation keeps its first message's key when a reply
// arrives), so that the view moves lines instead of rebuilding them.
#include <cstdint>
#include <memory>
#include <string>

#include "MessageRows/SenderGroup.h"

namespace corvane {

struct ListItem {
    enum class Kind : std::uint8_t { vipHeader, pinnedHeader, sectionHeader, group, thread, loadingOlder };

    Kind kind = Kind::thread;
    std::string key;
    // What the selection holds for the line: a conversation's newest message key, a group's id;
    // empty for headers.
    std::string rowID;
    SharedThread thread;          // thread lines
    std::shared_ptr<const SenderGroup> group;  // group lines
    bool indented = false;        // inside an open sender group
    bool pinned = false;          // in the pinned section
    bool open = true;             // pinned header: the section is unfolded; group: expanded
    std::int64_t count = 0;       // headers and groups: how many conversations
    std::string title;            // headers and groups
};

}  // namespace corvane
