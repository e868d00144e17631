// Flag and label changes: optimistic. Every copy the store holds changes first, with the unread
// counts and the badge; then the flag is stored per mailbox on the server, and a mailbox whose
// store fails gets its local change undone and the error shown.
#include "Accounts/ModifiedUTF7.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "Protocols/GmailLabels.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

// The label edit of a summary: adding appends the label in its server form unless the message
// already shows it; removing drops every user label whose decoded name equals it.
void editLabel(MessageSummary& message, const std::string& label, bool adding) {
    // A summary without labels is treated as having an empty list.
    auto labels = message.labels.value_or(std::vector<std::string>{});
    if (adding) {
        // The comparison uses display names, while what gets appended is the encoded form: "Köln"
        // is stored as "K&APY-ln".
        const auto shown = GmailLabels::displayLabels(labels, std::nullopt);
        if (std::find(shown.begin(), shown.end(), label) != shown.end()) return;
        labels.push_back(ModifiedUTF7::encode(label));
    } else {
        std::erase_if(labels, [&](const std::string& stored) {
            // Labels that start with a backslash are Gmail's system labels, and removing a user
            // label leaves them alone.
            return !stored.starts_with('\\') && ModifiedUTF7::decode(stored) == label;
        });
    }
    message.labels = std::move(labels);
}

}  // namespace

// Sorts the loaded messages among the ids into one group per mailbox, since a UID means something
// only inside its mailbox. It then notes the edits, changes the local copies and starts one server
// request per group, in that order. Ids that match no loaded message are dropped.
void MailStore::setFlag(const std::string& flag, bool on, const std::set<std::string>& ids) {
    struct Group {
        std::shared_ptr<StoreSession> session;
        std::vector<std::uint32_t> uids;
        std::set<std::string> ids;
    };
    std::unordered_map<MailboxRef, Group> groups;
    // Remembers the mailboxes as they were first met, because the unordered map has no stable
    // order to walk.
    std::vector<MailboxRef> order;
    // Rows of a search the store has not answered yet name loaded messages under other ids: the
    // change goes to the message and to its row.
    const auto rows = searchRowIDs(ids);
    for (const auto& message : loadedSummaries()) {
        const auto id = message.id();
        const auto row = rows.find(id);
        if (!ids.contains(id) && row == rows.end()) continue;
        const auto mailbox = ref(message);
        if (!mailbox) continue;
        auto [entry, inserted] = groups.try_emplace(*mailbox);
        if (inserted) {
            entry->second.session = session(mailbox->accountID);
            order.push_back(*mailbox);
        }
        // The same message can be loaded more than once; its UID is sent once.
        if (std::find(entry->second.uids.begin(), entry->second.uids.end(), message.uid) == entry->second.uids.end())
            entry->second.uids.push_back(message.uid);
        entry->second.ids.insert(id);
        // The row's own id joins the group too, so the local change, and its undo if the server
        // refuses, reach the search row as well as the message.
        if (row != rows.end()) entry->second.ids.insert(row->second);
    }
    // Only groups with a session count. Without one there is no server to tell, so those messages
    // are not changed locally either, and if no group has one nothing happens at all.
    std::set<std::string> kept;
    for (const auto& mailbox : order) {
        const auto& group = groups.at(mailbox);
        if (group.session) kept.insert(group.ids.begin(), group.ids.end());
    }
    if (kept.empty()) return;
    const Date now = env_.clock->now();
    for (const auto& mailbox : order) {
        const auto& group = groups.at(mailbox);
        if (!group.session) continue;
        sync_.lastLocalFlagChange[mailbox.accountID] = now;
        // Noted before the local change and the request, so the edit is already on record when
        // either of them takes effect.
        sync_.localFlagEdits.note(mailbox, group.uids, flag, on, now);
    }
    applyFlagLocally(flag, on, kept);
    for (const auto& mailbox : order) {
        auto& group = groups.at(mailbox);
        if (group.session) flagServerStep(group.session, flag, on, group.uids, mailbox, group.ids);
    }
}

// Each mailbox has its own request, so a failure in one undoes only that mailbox's ids. The
// coroutine owns copies of its arguments and a share of the session, and needs the store again
// only on failure.
void MailStore::flagServerStep(std::shared_ptr<StoreSession> session, std::string flag, bool on,
                               std::vector<std::uint32_t> uids, MailboxRef ref, std::set<std::string> ids) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    StoreTask::spawn(env_.main, [weak, session, flag, on, uids, ref, ids](TaskHandle) -> asio::awaitable<void> {
        auto store = session->storeFlags(flag, on, uids, ref.path);
        auto stored = co_await std::move(store);
        // Nothing is left to do on success: the local copies already show the new state.
        if (stored) co_return;
        auto self = weak.lock();
        if (!self) co_return;
        // The opposite edit is noted before the local undo, in the same order as in setFlag, so
        // that the record and the copies agree again.
        self->sync_.localFlagEdits.note(ref, uids, flag, !on, self->env_.clock->now());
        self->applyFlagLocally(flag, !on, ids);
        self->showError(stored.error());
    });
}

// Changes the loaded list, the server's search results, the open message and the open thread, then
// the unread counts. Both setFlag and the undo after a failed request come through here, so it
// must work in either direction.
void MailStore::applyFlagLocally(const std::string& flag, bool on, const std::set<std::string>& ids) {
    std::unordered_map<MailboxRef, std::int64_t> unreadChanges;
    std::vector<MailboxRef> order;
    std::set<std::string> changed;
    // Marking as read lowers the unread count by one per message, marking as unread raises it.
    const std::int64_t change = on ? -1 : 1;
    // Both revisions are read before the edit, because reflagListBase needs to name the list as it
    // was before this change.
    const std::uint64_t revision = messagesRevision_;
    const std::uint64_t inboxRevision = inboxLists_.revision();
    for (auto& message : messages_.edit()) {
        if (!ids.contains(message.id())) continue;
        if (auto key = changedKey(message)) changed.insert(std::move(*key));
        const bool wasSeen = message.isSeen();
        message.setFlag(flag, on);
        // Only a real change of the seen state counts. Marking three messages read when one
        // already was gives a delta of -2.
        if (flag != "\\Seen" || message.isSeen() == wasSeen) continue;
        if (const auto mailbox = ref(message)) {
            if (!unreadChanges.contains(*mailbox)) order.push_back(*mailbox);
            unreadChanges[*mailbox] += change;
        }
    }
    notify(StoreGroup::messages);
    const std::uint64_t edited = messagesRevision_;
    if (serverResults_) {
        for (auto& result : *serverResults_)
            if (ids.contains(result.id())) result.setFlag(flag, on);
        notify(StoreGroup::messages);
        persistSearchResults(ids);
    }
    if (openMessage_ && ids.contains(openMessage_->id())) openMessage_->summary.setFlag(flag, on);
    for (auto& entry : openThread_)
        if (ids.contains(entry.id())) entry.summary.setFlag(flag, on);
    notify(StoreGroup::reader);
    for (const auto& mailbox : order) {
        const std::int64_t delta = unreadChanges[mailbox];
        if (delta == 0) continue;
        changeMailbox(mailbox, [delta](Mailbox& folder) {
            // Kept at zero or above, since the folder's count can be lower than the number of
            // messages changed here: a count of 1 with a delta of -2 becomes 0.
            folder.unreadCount = std::max<std::int64_t>(0, folder.unreadCount + delta);
        });
    }
    // A read or a star moves no conversation and hides no message: it is written back and taken
    // by the list's base in place, instead of the whole list being copied, threaded and
    // classified again. The base only when the write-back changed nothing else of the list.
    const bool inPlace = (flag == "\\Seen" || flag == "\\Flagged") && messagesRevision_ == edited;
    storeVisibleMessages(&changed, inPlace ? std::optional<std::uint64_t>(revision) : std::nullopt);
    // The revision is compared again because storeVisibleMessages may have moved it; the base may
    // be patched only if the flag edit is still the latest change. During a search it is not
    // patched.
    if (inPlace && messagesRevision_ == edited && !isSearchActive()) reflagListBase(revision, inboxRevision, changed);
}

// Hands the list's base the new flags of the changed messages. The lookup refers to local maps and
// to flags inside the loaded summaries, so it must not be used after reflagged returns or once
// those summaries change.
void MailStore::reflagListBase(std::uint64_t from, std::uint64_t inboxFrom, const std::set<std::string>& changed) {
    const auto uids = changedUIDs(changed);
    std::unordered_map<std::string, const FlagList*> flags;
    for (const MessageSummary* message : changedLoaded(changed, uids)) flags.emplace(*changedKey(*message), &message->flags);
    listPipeline_->reflagged(from, inboxFrom, listBaseKey(), [&](const MessageSummary& message) -> const FlagList* {
        // A quick test that rules out most messages before a key is built. Equal UIDs occur in
        // different mailboxes, so the key still decides.
        if (!uids.contains(message.uid)) return nullptr;
        const auto key = changedKey(message);
        const auto found = key ? flags.find(*key) : flags.end();
        return found != flags.end() ? found->second : nullptr;
    });
}

// Sets the state from before the toggle instead of toggling again, so the undo is right even if
// the star has changed in the meantime. It does nothing once the store is gone.
std::function<void()> MailStore::starUndoAction(const std::string& messageID, bool starredByToggle) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    return [weak, messageID, starredByToggle] {
        if (auto self = weak.lock()) self->setFlag("\\Flagged", !starredByToggle, {messageID});
    };
}

void MailStore::toggleStar() {
    const auto message = selectedSummary();
    if (!message) return;
    const bool starred = message->hasFlag("\\Flagged");
    setFlag("\\Flagged", !starred, {message->id()});
    // The undo is given the new state: for a message that was starred it gets false, and so sets
    // the star again.
    showUndoToast((starred ? "Unstarred " : "Starred ") + quotedSnippet(message->subject),
                  starred ? "star.slash" : "star.fill", starUndoAction(message->id(), !starred));
}

void MailStore::toggleReadSelected() {
    const auto message = selectedSummary();
    if (!message) return;
    if (conversationView_) {
        const auto thread = threadContaining(message->id());
        if (thread && thread->messages.size() > 1) {
            // A fully read conversation becomes unread through its latest message alone. Otherwise
            // all its unread messages are marked read: with 2 of 4 unread, the first call marks
            // those 2, and a second call makes only the latest unread.
            if (thread->unreadCount() == 0) {
                setFlag("\\Seen", false, {thread->latest().id()});
                return;
            }
            std::set<std::string> unread;
            for (const auto& member : thread->messages)
                if (!member.isSeen()) unread.insert(member.id());
            setFlag("\\Seen", true, unread);
            return;
        }
    }
    // Reached without conversation view, or when the message stands alone in its thread.
    setFlag("\\Seen", !message->isSeen(), {message->id()});
}

// Changes only the copies held here and their stored form; it sends nothing to the server itself.
void MailStore::applyLabelLocally(const std::string& label, bool adding, const std::set<std::string>& ids) {
    std::set<std::string> changed;
    for (auto& message : messages_.edit())
        if (ids.contains(message.id())) {
            editLabel(message, label, adding);
            if (auto key = changedKey(message)) changed.insert(std::move(*key));
        }
    notify(StoreGroup::messages);
    if (openMessage_ && ids.contains(openMessage_->id())) editLabel(openMessage_->summary, label, adding);
    for (auto& entry : openThread_)
        if (ids.contains(entry.id())) editLabel(entry.summary, label, adding);
    notify(StoreGroup::reader);
    // No revision is passed, unlike for a read or star change, so the in-place update of the list
    // is not requested.
    storeVisibleMessages(&changed);
}

}  // namespace corvane
