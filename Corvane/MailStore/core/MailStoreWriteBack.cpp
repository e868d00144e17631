// What the mail operations lean on after they change the lists: the loaded messages, dropping
// some of them, writing the list back to where it came from (so that the account's own inbox, the
// unified inbox and the message store all show the change), keeping the reader's selection and
// open conversation in line with the list, and edits of the account list.
#include <algorithm>
#include <map>
#include <fmt/format.h>
#include <unordered_set>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "MessageList/UnifiedInbox.h"
#include "Store/MessageLibrary.h"

namespace corvane {

std::vector<MessageSummary> MailStore::loadedSummaries() const {
    if (!serverResults_ || serverResults_->empty()) return messages_;
    std::vector<MessageSummary> loaded = messages_;
    std::unordered_set<std::string> ids;
    for (const auto& message : messages_) ids.insert(message.id());
    for (const auto& hit : *serverResults_)
        if (!ids.contains(hit.id())) loaded.push_back(hit);
    return loaded;
}

void MailStore::removeLoaded(const std::set<std::string>& ids) {
    if (ids.empty()) return;
    std::erase_if(messages_.edit(),
                  [&](const MessageSummary& message) { return ids.contains(message.id()); });
    if (serverResults_)
        std::erase_if(*serverResults_, [&](const MessageSummary& message) { return ids.contains(message.id()); });
    notify(StoreGroup::messages);
}

std::optional<std::string> MailStore::changedKey(const MessageSummary& message) const {
    const auto mailbox = ref(message);
    if (!mailbox) return std::nullopt;
    return message.accountScopedID(mailbox->accountID);
}

std::vector<MessageSummary> MailStore::changedOnly(const std::vector<MessageSummary>& list, const Uuid& account,
                                                   const std::set<std::string>& changed) {
    const auto uids = changedUIDs(changed);
    std::vector<MessageSummary> kept;
    for (const auto& message : list)
        if (uids.contains(message.uid) && changed.contains(message.accountScopedID(account))) kept.push_back(message);
    return kept;
}

std::unordered_set<std::uint32_t> MailStore::changedUIDs(const std::set<std::string>& changed) {
    std::unordered_set<std::uint32_t> uids;
    for (const auto& key : changed)
        if (const auto uid = MessageSummary::uidInKey(key)) uids.insert(*uid);
    return uids;
}

std::vector<const MessageSummary*> MailStore::changedLoaded(const std::set<std::string>& changed,
                                                            const std::unordered_set<std::uint32_t>& uids) const {
    std::vector<const MessageSummary*> found;
    for (const auto& message : messages_)
        if (uids.contains(message.uid))
            if (const auto key = changedKey(message); key && changed.contains(*key)) found.push_back(&message);
    return found;
}

void MailStore::storeVisibleMessages(const std::set<std::string>* changed, std::optional<std::uint64_t> inPlaceFrom) {
    if (!selectedMailbox_) return;
    const MailboxRef selected = *selectedMailbox_;
    if (unifiedFolder(selected)) {
        storeUnifiedFolderMessages();
        return;
    }
    if (selected == MailboxRef::allInboxes()) {
        if (changed && inPlaceFrom && unifiedMergeRevision_ == *inPlaceFrom) {
            storeUnifiedChanges(*changed);
            return;
        }
        // Back into each visible account's source, inbox list and stored inbox.
        std::vector<Uuid> visible;
        for (const auto& account : visibleAccounts()) visible.push_back(account.id);
        auto lists = UnifiedInbox::split(messages_, unifiedSources_, visible);
        // The sources become the listed messages split up: listed in merged order, those still are
        // their merge, and an older page can join them as they are.
        const bool merged = UnifiedInbox::isMerged(messages_, lists, visible);
        bool changedLists = false;
        for (auto& [account, list] : lists) changedLists = storeInboxList(account, std::move(list), changed) || changedLists;
        if (merged) unifiedMergeRevision_ = messagesRevision_;
        // One publication for all the accounts' lists.
        if (changedLists) publishMessages();
        return;
    }
    if (isVirtualSource(selected)) {
        refreshInboxLists();
        return;
    }
    // An account's own Inbox is its inbox list too: the views that look across accounts read the
    // change from there.
    if (isInbox(selected)) {
        if (storeInboxList(selected.accountID, messages_, changed)) publishMessages();
        return;
    }
    if (const auto validity = uidValidity_.find(selected); validity != uidValidity_.end())
        library_->storeMessages(changed ? changedOnly(messages_, selected.accountID, *changed) : messages_.get(), validity->second,
                                selected.accountID, selected.path);
}

void MailStore::storeUnifiedChanges(const std::set<std::string>& changed) {
    // The sources were the merge of the list, which changed only in these messages: each source
    // takes them in place, and so ends as the full write-back leaves it (the list split up),
    // without the whole list being copied and freed for a read.
    const auto uids = changedUIDs(changed);
    std::map<Uuid, std::vector<MessageSummary>> changes;  // as the sources hold them, in list order
    for (const MessageSummary* message : changedLoaded(changed, uids)) {
        if (!message->accountID) continue;
        auto& list = changes[*message->accountID];
        list.push_back(*message);
        list.back().accountID.reset();
    }
    const auto takeChanges = [&uids](std::vector<MessageSummary>& list, const std::vector<MessageSummary>& taken,
                                     std::size_t end) {
        bool any = false;
        for (std::size_t i = 0; i < end; ++i) {
            MessageSummary& message = list[i];
            if (!uids.contains(message.uid)) continue;
            const auto found = std::ranges::find_if(taken, [&](const MessageSummary& change) {
                return change.uid == message.uid && change.mailbox == message.mailbox;
            });
            if (found == taken.end() || *found == message) continue;
            message = *found;
            any = true;
        }
        return any;
    };
    static const std::vector<MessageSummary> none;
    bool changedLists = false;
    for (const auto& account : visibleAccounts()) {
        const auto source = unifiedSources_.find(account.id);
        if (source == unifiedSources_.end()) continue;
        std::vector<MessageSummary>& list = source->second;
        const auto found = changes.find(account.id);
        const std::vector<MessageSummary>& taken = found != changes.end() ? found->second : none;
        // The inbox list becomes the source, as in the full write-back: patched the same way
        // where it is the source's start (an older page joins the source only), else replaced.
        const auto inbox = inboxLists_.find(account.id);
        const bool atStart = inbox != inboxLists_.end() && inbox->second.size() <= list.size() &&
                             std::equal(inbox->second.begin(), inbox->second.end(), list.begin());
        takeChanges(list, taken, list.size());
        const MailboxRef ref{account.id, inboxPath(account.id)};
        if (const auto validity = uidValidity_.find(ref); validity != uidValidity_.end() && !taken.empty())
            library_->storeMessages(taken, validity->second, account.id, ref.path);
        if (!atStart) {
            std::vector<MessageSummary> copy = list;
            std::swap(inboxLists_.edit()[account.id], copy);
            freeLater(std::move(copy));
            changedLists = true;
            continue;
        }
        if (inbox->second.size() == list.size() && taken.empty()) continue;  // the same list still
        auto& kept = inboxLists_.edit()[account.id];
        takeChanges(kept, taken, kept.size());
        kept.insert(kept.end(), list.begin() + static_cast<std::ptrdiff_t>(kept.size()), list.end());
        changedLists = true;
    }
    unifiedMergeRevision_ = messagesRevision_;
    if (changedLists) publishMessages();
}


std::optional<MessageThread> MailStore::threadContaining(const std::string& messageID) {
    for (const auto& thread : visibleThreads())
        if (thread.contains(messageID)) return thread;
    for (const auto& thread : allThreads())
        if (thread.contains(messageID)) return thread;
    return std::nullopt;
}

std::string MailStore::selectionTitle(const std::vector<MessageThread>& threads) {
    if (threads.size() == 1) return quotedSnippet(threads.front().subject());
    return fmt::format("{} conversations", threads.size());
}

void MailStore::refreshOpenThread() {
    if (!selectedMessageID_) return;
    const auto loaded = loadedSummaries();
    if (std::ranges::none_of(loaded, [&](const MessageSummary& message) { return message.id() == *selectedMessageID_; })) {
        setSelectedMessageID(std::nullopt);
        return;
    }
    if (!conversationView_) return;
    const auto thread = threadContaining(*selectedMessageID_);
    if (!thread) return;
    // A one-message conversation is shown as a single message, without an open conversation.
    if (thread->messages.size() < 2 && openThread_.empty()) return;
    if (std::ranges::equal(thread->messages, openThread_,
                           [](const MessageSummary& message, const OpenMessage& open) { return message.id() == open.id(); }))
        return;
    const auto mailbox = ref(thread->latest());
    if (!mailbox) return;
    openConversation(thread->messages, *mailbox, session(mailbox->accountID));
}

void MailStore::updateAccounts(std::vector<MailAccount> list) {
    if (!std::ranges::equal(list, accounts_, [](const MailAccount& a, const MailAccount& b) { return a.id == b.id; }))
        return;
    accounts_ = std::move(list);
    notify(StoreGroup::accounts);
    saveAccounts();
}

}  // namespace corvane
