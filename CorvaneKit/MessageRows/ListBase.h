#pragma once
// The result of the message list's base stage: the conversations in list order with the
// built-in tab and the tab target of each.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "MessageRows/SenderGroup.h"
#include "Organize/InboxTab.h"
#include "Organize/TabTarget.h"

namespace corvane {

struct ListDigest;

struct ListBase {
    std::vector<SharedThread> threads;  // none empty
    std::vector<InboxTab> tabs;         // one per thread
    // One per thread, or none when there are no custom tabs and no hand assignments, or the
    // list is not an inbox.
    std::vector<TabTarget> targets;
    // What the rows stage reads of `threads`, taken by the base stage; a list built by other
    // means, or whose threads were replaced, goes without (the rows stage then takes it itself).
    std::shared_ptr<const ListDigest> digest;
    // While the Screener applies: the positions in the loaded list of the messages it alone kept
    // out, ascending, as the base stage found them; absent when not taken (a list built by other
    // means, or one whose messages moved).
    std::optional<std::vector<std::uint32_t>> screened;

    static const ListBase& empty();

    // Entry i of `targets`; failing that the built-in target of entry i of `tabs`; failing that
    // (also for a negative position) the primary tab.
    TabTarget target(std::ptrdiff_t i) const;
};

}  // namespace corvane
