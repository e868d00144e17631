#include "MailStore/core/LocalFlagEdits.h"

#include <algorithm>
#include <chrono>

namespace corvane {

namespace {

// Far longer than a store takes to follow a read: a read begun earlier has long been answered.
constexpr auto kept = std::chrono::minutes(10);

}  // namespace

void LocalFlagEdits::note(const MailboxRef& mailbox, const std::vector<std::uint32_t>& uids,
                          const std::string& flag, bool on, Date at) {
    std::erase_if(edits_, [&](const Edit& edit) { return at - edit.at > kept; });
    if (uids.empty()) return;
    Edit edit{mailbox, uids, flag, on, at};
    std::ranges::sort(edit.uids);
    edits_.push_back(std::move(edit));
}

// In the order made: a change undone after its store failed ends as the server left it.
void LocalFlagEdits::layOver(const MailboxRef& mailbox, Date asked, std::vector<MessageSummary>& read) const {
    for (const auto& edit : edits_) {
        if (edit.at < asked || edit.mailbox != mailbox) continue;
        for (auto& message : read)
            if (std::ranges::binary_search(edit.uids, message.uid)) message.setFlag(edit.flag, edit.on);
    }
}

void LocalFlagEdits::layOver(const MailboxRef& mailbox, Date asked,
                             std::map<std::uint32_t, std::vector<std::string>>& read) const {
    for (const auto& edit : edits_) {
        if (edit.at < asked || edit.mailbox != mailbox) continue;
        for (const auto uid : edit.uids) {
            const auto found = read.find(uid);
            if (found == read.end()) continue;
            std::erase(found->second, edit.flag);
            if (edit.on) found->second.push_back(edit.flag);
        }
    }
}

bool LocalFlagEdits::changedSince(const MailboxRef& mailbox, Date asked, const std::string& flag) const {
    return std::ranges::any_of(edits_, [&](const Edit& edit) {
        return edit.at >= asked && edit.mailbox == mailbox && edit.flag == flag;
    });
}

}  // namespace corvane
