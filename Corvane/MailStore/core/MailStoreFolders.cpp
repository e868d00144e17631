// What the sidebar's folder rows do: take dropped rows (moved with undo), create, rename and
// delete folders, and empty an account's Junk mailbox.
#include <fmt/format.h>

#include <algorithm>
#include <expected>
#include <unordered_set>
#include <utility>

#include "Accounts/ModifiedUTF7.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/FolderName.h"
#include "Protocols/MailErrorText.h"

namespace corvane {

namespace {

constexpr std::string_view unreachableText = "Corvane can't reach this account right now.";

// The delimiter names use: the parent's, else the first any folder of the account has.
std::optional<std::string> delimiterFor(const std::optional<Mailbox>& parent, const std::vector<Mailbox>& folders) {
    // A parent with no delimiter of its own falls through to the loop. With a parent using "." and
    // a first listed folder using "/", the answer is ".".
    if (parent && parent->delimiter) return parent->delimiter;
    for (const auto& folder : folders)
        if (folder.delimiter) return folder.delimiter;
    // Nothing in the account names a delimiter. The empty value is passed on to FolderName as it
    // is, with no default put in here.
    return std::nullopt;
}

// A command the server refused: "The server said: " and the server's own words; anything else:
// the error's user-facing description.
std::string folderErrorText(const StoreSession::Error& error) {
    // All three layers have to match: the variant holds a TransportError, that wraps a MailError,
    // and the MailError is a CommandFailed. A miss at any layer falls through to the general text
    // below.
    if (const auto* transport = std::get_if<TransportError>(&error))
        if (const auto* mail = transport->as<MailError>())
            if (const auto* refused = std::get_if<MailError::CommandFailed>(&mail->value()))
                return "The server said: " + refused->response;
    return MailErrorText::message(error);
}

}  // namespace

// The result says whether the drop held any messages, not whether anything moved. It is false only
// when the items resolve to no messages, and true even when they all sit in the target already.
bool MailStore::dropMessages(const std::vector<std::string>& items, const MailboxRef& target, bool copy) {
    const std::vector<MessageSummary> messages = droppedMessages(items);
    if (messages.empty()) return false;

    // The decoded path is the fallback name for a target that is not in the account's folder list;
    // a listed folder gives its display name instead. Only the wording uses this name, while
    // commands keep the encoded path.
    std::string name = ModifiedUTF7::decode(target.path);
    if (const auto list = mailboxes_.find(target.accountID); list != mailboxes_.end())
        for (const auto& folder : list->second)
            if (folder.path == target.path) name = folder.displayName();
    // Copies are remembered as well as moves, and before the outcome is known. Renaming or
    // deleting the folder later takes the entry out again.
    rememberMoveFolder(target);
    if (copy) {
        copyMessages(messages, target, name);
        return true;
    }
    // The count comes from the list handed to this callback, not from the dropped list, so the
    // title follows what is planned for removal.
    const RemovalTitle title = [this, &name](const std::vector<MessageSummary>& planned) {
        return "Moved " + messageCountText(planned) + " to \u201C" + name + "\u201D";
    };
    // Also onto another account's folder: the move transfers the messages there.
    const RemovalTarget destination = [this, &target](const MailboxRef& source) {
        return moveOperation(source, target);
    };
    // A false result is told to the person as nothing to move. The drop still counts as handled.
    if (!removeMessages(messages, title, "folder", true, nullptr, destination))
        setErrorMessage("Already in \u201C" + name + "\u201D.");
    return true;
}

// Runs once the server has accepted a folder change. A failed refresh is reported through the
// store and not returned, so the change itself still counts as a success for the caller.
asio::awaitable<void> MailStore::refreshFoldersAfterChange(Uuid account) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto refreshing = refreshFolders(account);
    auto refreshed = co_await std::move(refreshing);
    // This frame keeps only a weak reference across the wait, so members may be touched again only
    // through self.
    auto self = weak.lock();
    if (!self || refreshed) co_return;
    // handleSessionError gets the error first; only what it does not take is reported as a sync
    // failure.
    if (!self->handleSessionError(refreshed.error(), account)) self->reportSyncFailure(refreshed.error(), account);
}

// Returns nothing on success and otherwise the text to show, as renameFolder and deleteFolder do.
// The arguments are taken by value because the coroutine goes on using them after it has been
// suspended.
asio::awaitable<std::optional<std::string>> MailStore::createFolder(std::string name, Uuid account,
                                                                    std::optional<Mailbox> parent) {
    const auto list = mailboxes_.find(account);
    // A copy, empty for an account whose folders are not listed yet; validation then has no
    // existing names to compare with.
    const std::vector<Mailbox> folders = list == mailboxes_.end() ? std::vector<Mailbox>{} : list->second;
    const auto delimiter = delimiterFor(parent, folders);
    const std::optional<std::string> parentPath = parent ? std::optional(parent->path) : std::nullopt;
    // Checked before the session is looked up, so a bad name is explained even while the account
    // is out of reach, and no command is sent for it.
    if (const auto problem = FolderName::validate(name, parentPath, delimiter, folders)) co_return problem->message();
    auto current = session(account);
    if (!current) co_return std::string(unreachableText);
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto creating = current->createMailbox(FolderName::path(name, parentPath, delimiter));
    auto created = co_await std::move(creating);
    if (!created) co_return folderErrorText(created.error());
    // The folder exists on the server by now, so a store that has gone still yields success. The
    // strong reference is dropped before the wait so that this frame does not keep the store alive
    // through the refresh.
    if (auto self = weak.lock()) {
        auto refreshing = self->refreshFoldersAfterChange(account);
        self.reset();
        co_await std::move(refreshing);
    }
    co_return std::nullopt;
}

asio::awaitable<std::optional<std::string>> MailStore::renameFolder(Mailbox folder, Uuid account, std::string name) {
    if (!FolderName::canRename(folder)) co_return std::string("This folder can't be renamed.");
    // Every other folder of the account, not just those under the same parent. The folder itself
    // is left out so that its present path does not count against the new name.
    std::vector<Mailbox> siblings;
    if (const auto list = mailboxes_.find(account); list != mailboxes_.end())
        for (const auto& other : list->second)
            if (other.path != folder.path) siblings.push_back(other);
    if (const auto problem = FolderName::validate(name, FolderName::parentPath(folder), folder.delimiter, siblings))
        co_return problem->message();
    auto current = session(account);
    if (!current) co_return std::string(unreachableText);
    // Worked out once, so the command and the moved selection use the same path.
    const std::string newPath = FolderName::renamedPath(folder, name);
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto renaming = current->renameMailbox(folder.path, newPath);
    auto renamed = co_await std::move(renaming);
    if (!renamed) co_return folderErrorText(renamed.error());
    auto self = weak.lock();
    if (!self) co_return std::nullopt;
    // Done only after the server accepted the rename; a refused one leaves the remembered folder
    // and the selection as they were.
    self->forgetMoveFolder(MailboxRef{account, folder.path});
    // Compared after the wait, since the person may have picked another folder meanwhile. The
    // selection follows the folder to its new path before the refresh begins.
    if (self->selectedMailbox_ == MailboxRef{account, folder.path}) self->setSelectedMailbox(MailboxRef{account, newPath});
    auto refreshing = self->refreshFoldersAfterChange(account);
    self.reset();
    co_await std::move(refreshing);
    co_return std::nullopt;
}

asio::awaitable<std::optional<std::string>> MailStore::deleteFolder(Mailbox folder, Uuid account) {
    // Deleting follows the same rule as renaming: a folder that can't be renamed can't be deleted
    // either.
    if (!FolderName::canRename(folder)) co_return std::string("This folder can't be deleted.");
    auto current = session(account);
    if (!current) co_return std::string(unreachableText);
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto deleting = current->deleteMailbox(folder.path);
    auto deleted = co_await std::move(deleting);
    if (!deleted) co_return folderErrorText(deleted.error());
    auto self = weak.lock();
    if (!self) co_return std::nullopt;
    self->forgetMoveFolder(MailboxRef{account, folder.path});
    // The selected path no longer exists, so the selection falls back to the inbox of the same
    // account.
    if (self->selectedMailbox_ == MailboxRef{account, folder.path})
        self->setSelectedMailbox(MailboxRef{account, self->inboxPath(account)});
    auto refreshing = self->refreshFoldersAfterChange(account);
    self.reset();
    co_await std::move(refreshing);
    co_return std::nullopt;
}

void MailStore::emptyJunk(const Uuid& account) {
    const auto junk = specialMailbox(SpecialUse::junk, account);
    if (!junk) return;
    auto current = session(account);
    if (!current) {
        setErrorMessage(std::string(unreachableText));
        return;
    }
    // Holds its own copy of the account, because the task below outlives the caller's reference.
    const MailboxRef ref{account, junk->path};
    // Only what the person has seen goes: mail that arrived since stays for them to look at.
    std::optional<std::uint32_t> seenUpTo;
    // UIDs mean something only under one UIDVALIDITY, so the recorded value travels with the
    // bound. It stays empty if none is known.
    std::optional<std::uint32_t> validity;
    if (const auto known = uidValidity_.find(ref); known != uidValidity_.end()) validity = known->second;
    if (selectedMailbox_ == ref) {
        // The highest shown UID becomes the bound: 40, 57 and 51 give 57, so a later message 58
        // stays. It must be read before setMessages empties the list. An empty list leaves no
        // bound, and the task then asks the server.
        for (const auto& message : messages_) seenUpTo = std::max(seenUpTo.value_or(0), message.uid);
        if (!requests_.bulkSelection.empty()) changeRequests([](StoreRequests& r) { r.bulkSelection.clear(); });
        setSelectedMessageID(std::nullopt);
        setMessages({});
    }
    std::weak_ptr<MailStore> weak = weak_from_this();
    // The task holds the session itself but the store only weakly: if the store goes, the emptying
    // carries on and just the reporting is skipped.
    StoreTask::spawn(env_.main, [weak, current, ref, seenUpTo, validity](TaskHandle) -> asio::awaitable<void> {
        auto upTo = seenUpTo;
        auto uidValidity = validity;
        // Starts as a success so that the test before the emptying means "no error so far". A
        // failed read replaces it with its error and so skips the emptying.
        std::expected<std::pair<bool, std::int64_t>, StoreSession::Error> emptied{std::pair{false, std::int64_t{0}}};
        if (!upTo) {
            // Not shown: the newest message the server holds as the person confirms, under the
            // UIDVALIDITY it comes with; a stored page may be older than the count they were asked
            // about, and mail arriving from now on is not part of it.
            auto reading = current->olderMessages(ref.path, std::nullopt, 1);
            auto newest = co_await std::move(reading);
            if (newest) {
                // The bound now comes from this reading, so the recorded value is replaced by the
                // one read with it.
                uidValidity = newest->uidValidity;
                for (const auto& message : newest->messages) upTo = std::max(upTo.value_or(0), message.uid);
            } else {
                emptied = std::unexpected(std::move(newest.error()));
            }
        }
        if (emptied) {
            // The bound is 0 when the server returned no message.
            auto emptying = current->emptyMailbox(ref.path, upTo.value_or(0), uidValidity);
            emptied = co_await std::move(emptying);
        }
        auto self = weak.lock();
        if (!self) co_return;
        if (!emptied) {
            self->showError(emptied.error());
            // The list was cleared before the server answered, so a failure has to load it again
            // if Junk is still selected.
            if (self->selectedMailbox_ == ref) self->refreshSelected();
            co_return;
        }
        const auto [markedOnly, count] = *emptied;
        self->showMarkedDeletedNote(markedOnly, ref, static_cast<std::size_t>(count));
        // A count of 1 gives "Emptied Junk (1 message)" and 0 says it was already empty. No
        // callback is passed, so there is no Undo.
        self->showUndoToast(count == 0 ? std::string("Junk was already empty")
                                       : fmt::format("Emptied Junk ({} {})", count, count == 1 ? "message" : "messages"),
                            "xmark.bin", nullptr);
        if (self->selectedMailbox_ == ref) self->refreshSelected();
        auto refreshing = self->refreshFoldersAfterChange(ref.accountID);
        self.reset();
        co_await std::move(refreshing);
    });
}

}  // namespace corvane
