#pragma once
// How the message list is arranged (which inbox tabs group rows by sender, which sender groups are
// open, whether the pinned group is folded) and the requests that put a sheet or picker over it.
// Only the grouping and the folding outlive the store; the rest lives as long as it.
#include <optional>
#include <set>
#include <string>

#include "MailStore/core/BulkDeleteRequest.h"
#include "MailStore/core/GmailLabelRequest.h"
#include "MailStore/core/MoveRequest.h"
#include "Organize/InboxTab.h"

namespace corvane {

struct ListUIState {
    std::set<InboxTab> groupedTabs;
    std::set<std::string> expandedGroups;  // SenderGroup ids
    bool pinnedFolded = false;
    std::optional<MoveRequest> moveRequest;
    std::optional<GmailLabelRequest> labelRequest;
    std::optional<BulkDeleteRequest> bulkDeleteRequest;
    std::optional<std::string> focusRow;  // where keyboard range selection continues
    bool bulkSnoozeOpen = false;

    friend bool operator==(const ListUIState&, const ListUIState&) = default;
};

}  // namespace corvane
