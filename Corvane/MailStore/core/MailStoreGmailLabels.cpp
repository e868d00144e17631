// Gmail labels on a set of messages: the local copies change at once, the server stores the change
// per source mailbox, and a mailbox whose store fails (or that has no labels) gets its local
// change undone. Removing a label announces itself with Undo.
#include <algorithm>

#include "Accounts/ModifiedUTF7.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/BulkPlan.h"
#include "Protocols/GmailLabels.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Compares with the names as displayed, not as stored. A message whose labels are unset counts as
// not having the label.
bool showsLabel(const MessageSummary& message, const std::string& label) {
    const auto shown = GmailLabels::displayLabels(message.labels.value_or(std::vector<std::string>{}), std::nullopt);
    return std::find(shown.begin(), shown.end(), label) != shown.end();
}

// The store's copies of the messages as they are now, so an Undo works its targets out afresh: a
// message that got the label back meanwhile is left alone. One the lists no longer hold stands as
// the removal left it.
std::vector<MessageSummary> currentCopies(const MailStore& store, const std::vector<MessageSummary>& messages,
                                          const std::string& label) {
    // One entry for each passed message, in the same order, taken from the loaded list first, then
    // the server results, then the passed copy.
    std::vector<MessageSummary> copies;
    for (const auto& message : messages) {
        const auto id = message.id();
        const auto same = [&](const MessageSummary& listed) { return listed.id() == id; };
        const auto& loaded = store.messages();
        if (auto found = std::find_if(loaded.begin(), loaded.end(), same); found != loaded.end()) {
            copies.push_back(*found);
            continue;
        }
        if (const auto& results = store.serverResults())
            if (auto found = std::find_if(results->begin(), results->end(), same); found != results->end()) {
                copies.push_back(*found);
                continue;
            }
        // The passed copy dates from before the removal and still carries the label; left so,
        // setGmailLabel would skip it as already labelled. Stored names are decoded before
        // comparing, and those starting with a backslash are kept: "\Inbox" and "Work" without
        // "Work" leave "\Inbox".
        MessageSummary removed = message;
        if (removed.labels)
            std::erase_if(*removed.labels, [&](const std::string& stored) {
                return !stored.starts_with('\\') && ModifiedUTF7::decode(stored) == label;
            });
        copies.push_back(std::move(removed));
    }
    return copies;
}

}  // namespace

void MailStore::setGmailLabel(const std::string& label, bool adding, const std::vector<MessageSummary>& messages,
                              bool toast) {
    // One server command's worth of work: uids go to the server, while ids name the local copies
    // to change and, on failure, to change back.
    struct Group {
        MailboxRef mailbox;
        std::shared_ptr<StoreSession> session;
        std::vector<std::uint32_t> uids;
        std::set<std::string> ids;
    };
    std::vector<Group> groups;
    for (const auto& message : messages) {
        // Messages already in the wanted state are left out, so a rollback can't alter them.
        // Adding to three messages of which one has the label changes two.
        if (showsLabel(message, label) == adding) continue;
        // A message's own account decides first. Without one the selected mailbox stands in,
        // unless it is a virtual one, which has no server mailbox to store to; then the message is
        // skipped.
        std::optional<MailboxRef> mailbox;
        if (message.accountID)
            mailbox = MailboxRef{*message.accountID, message.mailbox};
        else if (selectedMailbox_ && selectedMailbox_->accountID != MailboxRef::virtualAccountID())
            mailbox = selectedMailbox_;
        if (!mailbox) continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.mailbox == *mailbox; });
        // Grouped by mailbox because a UID counts only within its mailbox: 12 in two mailboxes is
        // two messages. The session may be null here and is checked once all groups are built.
        if (group == groups.end()) group = groups.insert(groups.end(), Group{*mailbox, session(mailbox->accountID), {}, {}});
        group->uids.push_back(message.uid);
        group->ids.insert(message.id());
    }
    // Dropped before the local change, so messages that have no session to store through never
    // appear changed. If no group is left, there is no toast either.
    std::erase_if(groups, [](const Group& group) { return !group.session; });
    if (groups.empty()) return;

    std::set<std::string> ids;
    for (const auto& group : groups) ids.insert(group.ids.begin(), group.ids.end());
    // The Undo puts the label back on these only, never on a passed message that lacked it.
    std::vector<MessageSummary> changed;
    for (const auto& message : messages)
        if (ids.contains(message.id())) changed.push_back(message);
    // Comes before the tasks start, so a failing task's reversal follows the change it reverses.
    applyLabelLocally(label, adding, ids);
    std::weak_ptr<MailStore> weak = weak_from_this();
    for (auto& group : groups) {
        // Each task owns its group and, through it, the session. Groups succeed or fail on their
        // own, so one mailbox can be reversed while another keeps its change. The groups are moved
        // from here and not read again.
        StoreTask::spawn(env_.main, [weak, label, adding, group = std::move(group)](TaskHandle) -> asio::awaitable<void> {
            auto storing = group.session->changeGmailLabels({label}, adding, group.uids, group.mailbox.path);
            auto stored = co_await std::move(storing);
            // Both an error and a stored false go on to the reversal, but only an error has
            // something to show.
            if (stored && *stored) co_return;
            auto self = weak.lock();
            if (!self) co_return;
            self->applyLabelLocally(label, !adding, group.ids);
            if (!stored) self->showError(stored.error());
        });
    }
    // Undo calls back in with toast false, so putting the label back raises no toast of its own.
    if (adding || !toast) return;
    showUndoToast("Removed label \u201C" + GmailLabels::leafName(label) + "\u201D", "tag.slash",
                  [weak, label, changed = std::move(changed)] {
                      // The copies are looked up when Undo is chosen, not when the toast is made,
                      // so changes in between count.
                      if (auto self = weak.lock()) self->setGmailLabel(label, true, currentCopies(*self, changed, label), false);
                  });
}

// Joins the display names of all messages without duplicates, in the order first met: A, B on one
// message and B, C on the next give A, B, C.
std::vector<std::string> MailStore::gmailLabels(const std::vector<MessageSummary>& messages) const {
    // The name of the selected folder, decoded to match display names, is kept out of the result.
    // It stays empty when nothing is selected or the folder is not listed.
    std::optional<std::string> excluded;
    if (selectedMailbox_)
        if (const auto list = mailboxes_.find(selectedMailbox_->accountID); list != mailboxes_.end())
            for (const auto& mailbox : list->second)
                if (mailbox.path == selectedMailbox_->path) excluded = ModifiedUTF7::decode(mailbox.path);
    std::vector<std::string> names;
    for (const auto& message : messages) {
        if (!message.labels || message.labels->empty()) continue;
        for (auto& name : GmailLabels::displayLabels(*message.labels, excluded))
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

bool MailStore::isGmailAccount(const MailAccount& account) {
    if (account.presetID == "gmail") return true;
    // Lowercased first because host names ignore case. The leading dot in the suffixes keeps out
    // look-alikes: "mygmail.com" does not match.
    const std::string host = text::asciiLowercased(account.imap.host);
    return host == "imap.gmail.com" || host.ends_with(".gmail.com") || host == "googlemail.com" ||
           host.ends_with(".googlemail.com");
}

bool MailStore::selectionHasGmailMessages() {
    // One message of a Gmail account is enough; a message whose account can't be found doesn't
    // count.
    return std::ranges::any_of(BulkPlan::messages(selectedThreads()), [this](const MessageSummary& message) {
        const auto owner = account(message);
        return owner && isGmailAccount(*owner);
    });
}

void MailStore::requestLabels() {
    const auto threads = selectedThreads();
    const auto messages = BulkPlan::messages(threads);
    // The first Gmail message met decides the account, since a label request carries just one.
    std::optional<Uuid> gmail;
    for (const auto& message : messages)
        if (const auto owner = account(message); owner && isGmailAccount(*owner)) {
            gmail = owner->id;
            break;
        }
    // With no Gmail message in the selection, the command becomes a move request.
    if (!gmail) return requestMove(true);
    // Messages of other accounts are left out, further Gmail accounts included: a selection from
    // Gmail accounts A and B that starts with A keeps A's alone.
    std::vector<MessageSummary> kept;
    for (const auto& message : messages)
        if (const auto owner = account(message); owner && owner->id == *gmail) kept.push_back(message);
    if (kept.empty()) return;
    GmailLabelRequest request{Uuid::random(), *gmail, std::move(kept), selectionTitle(threads)};
    changeListUI([&](ListUIState& ui) { ui.labelRequest = std::move(request); });
}

}  // namespace corvane
