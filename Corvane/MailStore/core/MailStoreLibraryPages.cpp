// The library pages over all accounts of the profile (subscriptions, attachments), revealing a
// message in its folder, and opening one attachment of a message in the preview.
#include <algorithm>
#include <unordered_set>

#include "MIME/AttachmentNames.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SystemHookup.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"

namespace corvane {

// Merges the inbox lists with the loaded messages, one summary per id. The inbox lists go first,
// so their copy is the one kept when a message is in both.
std::vector<MessageSummary> MailStore::inMemorySummaries() const {
    std::vector<MessageSummary> result;
    std::unordered_set<std::string> seen;
    const auto keep = [&](MessageSummary summary) {
        if (seen.insert(summary.id()).second) result.push_back(std::move(summary));
    };
    for (const auto& [account, list] : inboxLists_) {
        for (auto summary : list) {
            // The account is filled in before keep computes the id; otherwise the same message
            // could pass as two.
            if (!summary.accountID) summary.accountID = account;
            keep(std::move(summary));
        }
    }
    for (auto summary : messages_) {
        // A loaded message whose mailbox can't be resolved is still kept, without an account.
        if (!summary.accountID)
            if (const auto mailbox = ref(summary)) summary.accountID = mailbox->accountID;
        keep(std::move(summary));
    }
    return result;
}

// The page and the visible accounts narrow only the library query; the in-memory summaries are
// returned whole, ahead of the stored ones, and the result is not sorted here. With no visible
// account the library isn't asked at all.
asio::awaitable<std::vector<MessageSummary>> MailStore::loadLibraryPage(LibraryPage page) {
    // Both taken before the suspension: mail arriving meanwhile is not in this page.
    auto local = inMemorySummaries();
    std::vector<Uuid> accounts;
    for (const auto& account : visibleAccounts()) accounts.push_back(account.id);
    if (accounts.empty()) co_return local;
    // The coroutine keeps its own handle to the library, and nothing after the suspension touches
    // the store's members.
    auto library = library_;
    auto query = library->libraryPage(page, std::move(accounts), std::nullopt, env_.clock->now());
    auto stored = co_await std::move(query);
    // The in-memory copy of a message wins over the stored one.
    std::unordered_set<std::string> seen;
    std::vector<MessageSummary> result;
    // The order of the two parts decides which copy wins: local {a, b} and stored {b, c} give a,
    // b, c, with b from memory.
    for (auto* part : {&local, &stored})
        for (auto& summary : *part)
            if (seen.insert(summary.id()).second) result.push_back(std::move(summary));
    co_return result;
}

// Selects the message, changing the mailbox first only when the current one doesn't already show
// its folder. A virtual mailbox never counts as in place, and a message without an account matches
// on the path alone.
void MailStore::reveal(const MessageSummary& message) {
    const auto& current = selectedMailbox_;
    const bool inPlace = current && current->accountID != MailboxRef::virtualAccountID() &&
                         current->path == message.mailbox &&
                         (!message.accountID || *message.accountID == current->accountID);
    if (!inPlace) {
        std::optional<MailboxRef> folder;
        if (message.accountID) {
            if (const auto list = mailboxes_.find(*message.accountID); list != mailboxes_.end()) {
                const auto found = std::find_if(list->second.begin(), list->second.end(),
                                                [&](const Mailbox& mailbox) { return mailbox.path == message.mailbox; });
                // An inbox leaves folder empty on purpose, which leads to the unified inbox below.
                if (found != list->second.end() && found->specialUse != SpecialUse::inbox)
                    folder = MailboxRef{*message.accountID, found->path};
            }
        }
        // Inbox mail, and mail of a folder the store doesn't know, is shown in the unified inbox.
        if (folder) {
            setSelectedMailbox(std::move(folder));
        } else if (selectedMailbox_ != MailboxRef::allInboxes()) {
            setSelectedMailbox(MailboxRef::allInboxes());
        }
    }
    // Comes last, so that the selection is made in the mailbox just chosen.
    updateSelection({message.id()});
}

// Loads the body in a spawned task, then previews all visible attachments opened at the requested
// one. The index counts within the summary's attachment names, which may not follow the order of
// the parsed body.
void MailStore::openAttachment(const MessageSummary& message, std::int64_t index) {
    const auto mailbox = ref(message);
    if (!mailbox) return;
    auto session = this->session(mailbox->accountID);
    auto names = message.attachmentNames ? message.attachmentNames->vector() : std::vector<std::string>{};
    // Account, folder and uid together identify the message for the preview. The control character
    // separates the uid from a folder path that may itself contain slashes.
    std::string key = mailbox->accountID.string() + "/" + message.mailbox + "\x1F" + std::to_string(message.uid);
    std::weak_ptr<MailStore> weak = weak_from_this();
    StoreTask::spawn(env_.main, [weak, message, ref = *mailbox, session, names = std::move(names), index,
                                 key = std::move(key)](TaskHandle) -> asio::awaitable<void> {
        auto self = weak.lock();
        if (!self) co_return;
        auto load = self->loadCachedBody(message, ref, session);
        // The strong reference is given up for the wait, so this task doesn't keep the store alive
        // while the body loads. If the store is gone afterwards, the task ends without a preview
        // or an error.
        self.reset();
        auto body = co_await std::move(load);
        self = weak.lock();
        if (!self) co_return;
        if (!body) {
            self->showError(body.error());
            co_return;
        }
        const auto listed = (*body)->visibleAttachments();
        // Also guards the clamp below, whose upper bound would be -1 for an empty list.
        if (listed.empty()) co_return;
        const auto count = static_cast<std::int64_t>(listed.size());
        // The summary's names find the file when the parsed order differs; else the position counts.
        std::optional<std::size_t> position;
        if (index >= 0 && index < static_cast<std::int64_t>(names.size())) {
            const auto& wanted = names[static_cast<std::size_t>(index)];
            // Parsed names are put through safeFileName before comparing, and the first match
            // wins.
            for (std::size_t i = 0; i < listed.size() && !position; ++i)
                if (AttachmentNames::safeFileName(listed[i].filename, "") == wanted) position = i;
        }
        // An index outside the list lands on the nearest end: with 3 attachments, 7 opens the last
        // one and -1 the first.
        if (!position) position = static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, count - 1));
        self->env_.system->showAttachmentPreview(listed, *position, key);
    });
}

}  // namespace corvane
