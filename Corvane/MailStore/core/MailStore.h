#pragma once
// The app's one store of mail state: accounts, their folder lists and sessions, the selection, the
// loaded list and the open message, passwords, snoozes and the settings the views bind to. It
// lives on one main executor: every member runs there, slow work is awaited from there or handed
// to the library's own executors, and every continuation checks that the store still exists and
// that what it works for is still wanted before it publishes anything.
//
// Behaviour is split by topic over MailStore*.cpp (accounts, passwords, selection, loading,
// opening, flags, deletion, snoozes, drafts, watchers, polling). Views observe the published state
// through one change signal per property group.
#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Accounts/MailAccount.h"
#include "Accounts/Mailbox.h"
#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"
#include "Accounts/PileKind.h"
#include "Accounts/SnoozeBook.h"
#include "Accounts/SpecialUse.h"
#include "Calendar/CalendarInvite.h"
#include "MIME/ReplyBuilder.h"
#include "MailStore/core/AccountAttention.h"
#include "MailStore/core/BulkDeleteRequest.h"
#include "MailStore/core/ChangeSignal.h"
#include "MailStore/core/ComposeDraft.h"
#include "MailStore/core/ConversationCache.h"
#include "MailStore/core/FavoriteItem.h"
#include "MailStore/core/KeychainPort.h"
#include "MailStore/core/ListPipeline.h"
#include "MailStore/core/ListUIState.h"
#include "MailStore/core/MailStoreEnvironment.h"
#include "MailStore/core/MoveRequest.h"
#include "MailStore/core/OpenMessage.h"
#include "MailStore/core/PasswordCache.h"
#include "MailStore/core/PasswordState.h"
#include "MailStore/core/PendingRemoval.h"
#include "MailStore/core/PermanentDeleteRequest.h"
#include "MailStore/core/RouteActionError.h"
#include "MailStore/core/RowActions.h"
#include "MailStore/core/SearchProfile.h"
#include "MailStore/core/SearchSuggestion.h"
#include "MailStore/core/SharedInboxLists.h"
#include "MailStore/core/SharedMessageList.h"
#include "MailStore/core/StoreBooks.h"
#include "MailStore/core/StoreRequests.h"
#include "MailStore/core/StoreTask.h"
#include "MailStore/core/SyncRequest.h"
#include "MailStore/core/SyncState.h"
#include "MailStore/core/ThreadSummaryState.h"
#include "MailStore/core/TriageToast.h"
#include "MessageList/FolderChoice.h"
#include "MessageList/MailboxKey.h"
#include "MessageList/MessageThread.h"
#include "MessageList/QuickFilter.h"
#include "MessageList/SnoozeIndex.h"
#include "MessageList/SwipeAction.h"
#include "MessageList/UnifiedInbox.h"
#include "MessageList/VIPList.h"
#include "Organize/InboxTab.h"
#include "Organize/MailRule.h"
#include "Organize/RuleOutcome.h"
#include "Organize/UnifiedFolder.h"
#include "Platform/DefaultsDomain.h"
#include "Store/LibraryPage.h"
#include "Store/PageCursor.h"
#include "Store/SearchQuery.h"
#include "Store/SearchTerm.h"
#include "Surfaces/GoToDestination.h"
#include "Surfaces/ReaderCommand.h"
#include "Sync/MailboxWatcher.h"
#include "Sync/SyncJob.h"
#include "Triage/MessageRoute.h"
#include "Triage/NotificationDecision.h"
#include "Triage/NotificationDelivery.h"
#include "Triage/Screener.h"

namespace corvane {

class AccountFileQueue;
class Clock;
class AccountStore;
class MailCache;
class MailOrganizer;
class CodeCenter;
class MessageLibrary;
class ProfileCenter;
class OutboxStore;
class AISettings;
class OnDeviceAI;
class OwnerLock;
struct CustomTab;
struct MailAddress;
struct MailtoRequest;
struct ReplyDismissals;
struct Screener;
template <class T>
class LocalJSONStore;
class IdentityMemoryStore;
template <class Book>
class SharedBookWriter;
class SnoozeStore;
class TLSPinStore;
struct FileError;
struct OutgoingAttachment;
struct OutgoingMessage;
struct PersonSummary;
struct ParsedMessage;
struct SpringAnimation;
namespace PrivacyShield {
struct Result;
}
class ScreenerDecision;
class TriageAction;

// The groups of published properties; each has its own change signal.
enum class StoreGroup : std::uint8_t {
    accounts,     // accounts
    mailboxes,    // mailboxes (and so totalUnread)
    selection,    // selectedMailbox, selectedMessageID
    messages,     // messages, serverResults, inboxLists
    reader,       // openMessage, openThread
    search,       // searchText, searchTokens
    activity,     // isSyncing, isLoadingOlder, idleAccounts
    banner,       // errorMessage
    passwords,    // passwordStates
    settings,     // conversationView, quickFilter, vips, splitInbox, inboxTab, bubbleConversation, undoSeconds
    snoozes,      // snoozes
    requests,     // permanentDeleteRequest and the interface requests
    books,        // the triage and list books
    count
};

class MailStore : public std::enable_shared_from_this<MailStore> {
public:
    // The five navigation providers; the sidebar installs profile-aware ones once per process.
    struct NavigationHooks {
        std::function<std::vector<SearchProfile>(MailStore&)> profiles;
        std::function<std::optional<SearchProfile>(MailStore&)> selectedProfile;
        std::function<void(MailStore&, std::optional<SearchProfile>)> selectProfile;
        // The sidebar's numbered places (Ctrl+1 is the first), and where a go-to key leads.
        std::function<std::vector<MailboxRef>(MailStore&)> sidebarTargets;
        std::function<std::optional<MailboxRef>(MailStore&, GoToDestination)> target;
        // The profiles' quiet time: false holds back new-mail notices of the account.
        std::function<bool(MailStore&, const Uuid& account, Date now)> allowsNotifications;
        // Opens the selected message in its own window; the app installs it at launch, and the
        // palette offers the command only while it is there.
        std::function<void(MailStore&)> openInNewWindow;
    };

    // Builds the store and starts it (start-up of the store). Never fails: file problems show in
    // the error banner. Must be called on the main executor.
    static std::shared_ptr<MailStore> create(MailStoreEnvironment environment);
    ~MailStore();
    MailStore(const MailStore&) = delete;
    MailStore& operator=(const MailStore&) = delete;

    // The process-wide reference; empty until a store has started.
    static std::shared_ptr<MailStore> shared();
    // The defaults the app registers at launch.
    static void registerDefaults(DefaultsDomain& defaults);

    ChangeSignal& changed(StoreGroup group) { return signals_[static_cast<std::size_t>(group)]; }

    // --- Published state -------------------------------------------------------------------
    const std::vector<MailAccount>& accounts() const { return accounts_; }
    // A new message needs an account to come from.
    bool canCompose() const { return !accounts_.empty(); }
    const std::map<Uuid, std::vector<Mailbox>>& mailboxes() const { return mailboxes_; }
    const std::optional<MailboxRef>& selectedMailbox() const { return selectedMailbox_; }
    const std::vector<MessageSummary>& messages() const { return messages_; }
    const std::optional<std::string>& selectedMessageID() const { return selectedMessageID_; }
    const std::optional<OpenMessage>& openMessage() const { return openMessage_; }
    const std::vector<OpenMessage>& openThread() const { return openThread_; }
    // The messages of the rows beside the open one, read ahead from the cache so the next key
    // press opens them at once; the reader renders them ahead too.
    std::vector<OpenMessage> readAheadMessages() const;
    const std::string& searchText() const { return searchText_; }
    const std::vector<SearchTerm>& searchTokens() const { return searchTokens_; }
    const std::optional<std::vector<MessageSummary>>& serverResults() const { return serverResults_; }
    bool isSyncing() const { return isSyncing_; }
    const std::optional<std::string>& errorMessage() const { return errorMessage_; }
    const std::optional<PermanentDeleteRequest>& permanentDeleteRequest() const { return permanentDeleteRequest_; }
    bool showAccountSetup() const { return requests_.showAccountSetup; }
    const StoreRequests& requests() const { return requests_; }
    const StoreBooks& books() const { return books_; }
    // Changes the interface requests or the books in place; observers hear of it once.
    void changeRequests(const std::function<void(StoreRequests&)>& change);
    void changeBooks(const std::function<void(StoreBooks&)>& change);
    const std::set<Uuid>& idleAccounts() const { return idleAccounts_; }
    const std::map<Uuid, PasswordState>& passwordStates() const { return passwordStates_; }
    const std::map<Uuid, SnoozeBook>& snoozes() const { return snoozes_; }
    const std::map<Uuid, std::vector<MessageSummary>>& inboxLists() const { return inboxLists_.get(); }
    // Moves on with every change of the inbox lists.
    std::uint64_t inboxListsRevision() const { return inboxLists_.revision(); }

    bool conversationView() const { return conversationView_; }
    QuickFilter quickFilter() const { return quickFilter_; }
    const VIPList& vips() const { return vips_; }
    bool splitInbox() const { return splitInbox_; }
    InboxTab inboxTab() const { return inboxTab_; }
    bool bubbleConversation() const { return bubbleConversation_; }
    std::int64_t undoSeconds() const { return undoSeconds_; }

    // Assignments that views make; each runs its observer.
    void setSelectedMailbox(std::optional<MailboxRef> ref);
    void setSelectedMessageID(std::optional<std::string> id);
    void setSearchText(std::string text);
    void setSearchTokens(std::vector<SearchTerm> tokens);
    void setConversationView(bool on);
    void setQuickFilter(QuickFilter filter);
    void setSplitInbox(bool on);
    void setInboxTab(InboxTab tab);
    void setBubbleConversation(bool on);
    void setUndoSeconds(std::int64_t seconds);
    void setVIP(const std::string& address, bool isVIP);
    void setErrorMessage(std::optional<std::string> text);
    void setPermanentDeleteRequest(std::optional<PermanentDeleteRequest> request);

    // Setters for the neighbouring subsystems (sync results, list rebuilds).
    void setMessages(std::vector<MessageSummary> messages);
    void setServerResults(std::optional<std::vector<MessageSummary>> results);
    void setIsSyncing(bool on);
    void setMailboxes(const Uuid& account, std::vector<Mailbox> list);
    void setInboxLists(const Uuid& account, std::vector<MessageSummary> list);
    void setUnifiedSource(const Uuid& account, std::vector<MessageSummary> list);
    const std::map<Uuid, std::vector<MessageSummary>>& unifiedSources() const { return unifiedSources_; }
    const std::unordered_map<MailboxRef, std::uint32_t>& uidValidity() const { return uidValidity_; }
    // A mailbox's UIDVALIDITY as a sync outside the store's own (the MCP tools') found it.
    void noteUIDValidity(const MailboxRef& ref, std::uint32_t value) { uidValidity_[ref] = value; }
    SyncState& syncState() { return sync_; }
    const SyncState& syncState() const { return sync_; }

    std::int64_t totalUnread() const;
    void updateDockBadge();

    // --- Accounts and sessions --------------------------------------------------------------
    int colorIndex(const Uuid& account) const;
    std::expected<void, FileError> addAccount(const MailAccount& account, std::optional<std::string> password);
    void removeAccount(const MailAccount& account);
    std::shared_ptr<StoreSession> session(const Uuid& account);
    std::optional<MailAccount> account(const MessageSummary& message) const;
    void setSignature(const std::optional<std::string>& signature, const Uuid& account);
    // The account's send-as addresses (none when the list is empty); saves the account file.
    void setIdentities(std::vector<MailIdentity> identities, const Uuid& account);
    // A signature edit is waiting for its pause before the account file is written.
    bool signatureSavePending() const { return signatureSaveTask_.has_value(); }
    void showError(const StoreSession::Error& error);
    void showError(const std::string& text);
    void deleteDraftFromServer(const ComposeDraft& draft);
    const std::map<Uuid, std::shared_ptr<StoreSession>>& sessions() const { return sessions_; }

    // --- Passwords and the account file ----------------------------------------------------
    void loadPasswordStates(const std::vector<Uuid>& accounts);
    void applyPasswordRead(const KeychainPort::ReadResult& result, const Uuid& account);
    void saveAccounts();
    std::expected<void, FileError> saveAccountsNow();
    // Calls `done` on the main executor once every account write queued before has finished.
    void flushAccountWrites(std::function<void()> done);
    // For quitting: writes a signature edit still waiting for its pause, then calls `done` on the
    // main executor once the account, snooze and cache writes queued before have finished.
    void flushStores(std::function<void()> done);
    PasswordCache& passwords() { return *passwords_; }
    // The certificates the person trusted; read at start before any password, so that no
    // connection is made without them.
    const std::shared_ptr<TLSPinStore>& trustedCertificates() const { return tlsPins_; }
    // What the sessions of a stored account log in with; an id the store doesn't know is refused.
    CredentialProvider credentials(const Uuid& account);
    // The text of a file-recovery notice, appended to the banner.
    void reportFileRecovery(const std::string& label, const std::optional<std::filesystem::path>& backup,
                            const std::string& note);

    // --- Selection, navigation and lookups -------------------------------------------------
    void loadSelectedMailbox();
    void showMessage(const Uuid& account, const std::string& path, std::uint32_t uid);
    // Steps the selection through the rows as shown, clamped to the ends.
    void selectAdjacent(int step);
    // The id of each row as the list shows it (tabs, pins and sender groups applied), in order.
    std::vector<std::string> visibleRowIDs();
    // The row that takes the selection when the rows `gone` answers for leave the shown rows:
    // the first staying row after the last gone one, else the nearest before it; none when no
    // row goes or none stays.
    static std::optional<std::string> rowBesideGone(const ListRows& shown,
                                                    const std::function<bool(const MessageThread&)>& gone);
    // The listed conversations through the quick filter. The reference holds until the listed
    // messages, the conversation setting or the filter change; copy what must outlive that.
    const std::vector<MessageThread>& visibleThreads();
    std::optional<Mailbox> specialMailbox(SpecialUse use, const Uuid& account) const;
    std::string inboxPath(const Uuid& account) const;
    std::optional<MailboxRef> ref(const MessageSummary& message) const;
    bool isInbox(const MailboxRef& ref) const;
    bool isUnifiedInboxSelected() const;
    static bool isVirtualSource(const MailboxRef& ref);
    static std::optional<UnifiedFolder> unifiedFolder(const MailboxRef& ref);
    static const MailboxRef& toReply();
    std::vector<MessageSummary> listedMessages() const;
    std::optional<MessageSummary> selectedSummary() const;
    std::optional<Mailbox> selectedMailboxInfo() const;
    bool selectionIsInTrash() const;
    std::optional<MailAccount> defaultComposeAccount() const;
    std::optional<MailboxRef> composeAccountMailbox(SpecialUse use) const;
    std::optional<MailboxRef> homeMailbox() const;
    void selectHomeMailbox();
    bool goTo(GoToDestination destination);
    bool selectFavorite(int position);
    bool selectProfile(int position);
    void toggleUnreadFilter();
    void toggleSidebarProfiles();
    static void postReaderCommand(ReaderCommand command);
    // The undo actions of the star and snooze toasts; each holds the store weakly.
    std::function<void()> starUndoAction(const std::string& messageID, bool starredByToggle);
    // One entry a snooze wrote: what stood under its key before, and what it wrote.
    struct SnoozeChange {
        std::string key;
        std::optional<SnoozeEntry> previous;
        SnoozeEntry written;
    };
    std::function<void()> snoozeUndoAction(const Uuid& account, std::vector<SnoozeChange> changes);
    // Writes the conversation's entries into the account's book, rearms and hides it; what it wrote.
    std::vector<SnoozeChange> snoozeConversation(const Uuid& account, const MessageThread& conversation, Date until,
                                                 Date now);
    std::vector<MailboxRef> defaultFavoriteRefs();
    std::optional<MailboxRef> mailbox(GoToDestination destination);
    static NavigationHooks& navigationHooks();
    std::vector<MailAccount> visibleAccounts() const;
    void clearSearch();

    // --- Loading, unified inbox, counts and new mail ---------------------------------------
    void loadUnifiedInbox();
    // Publishes the unified inbox: the unified sources merged in the order of the visible accounts.
    void showUnifiedSources();
    // Older pages of the accounts' inboxes, already in their unified sources, into the unified
    // inbox shown: merged into the list and its base when the list is the merge of the sources
    // before them, else the sources shown afresh.
    void showUnifiedPages(const UnifiedInbox::AccountLists& pages);
    void updateMailboxCounts(const MailboxRef& ref, std::int64_t total, const std::vector<MessageSummary>& messages);
    // The counts the server gave in answer to a question asked at `asked`.
    void applyMailboxStatuses(const std::map<std::string, MailboxStatusInfo>& statuses, const Uuid& account,
                              Date asked);
    // True when a server's unread count of `ref`, asked at `asked`, may miss a read or unread
    // mark made here since: the count shown, which has that mark, stays.
    bool unreadCountOutdated(const MailboxRef& ref, Date asked) const;
    void handleNewMessages(const MailboxRef& ref, const std::optional<CachedMailbox>& snapshot,
                           std::uint32_t uidValidity, const std::vector<MessageSummary>& messages, std::int64_t total);
    bool handleSessionError(const StoreSession::Error& error, const Uuid& account, bool leaveSchedulerAlone = false);

    // --- Opening a message ------------------------------------------------------------------
    void openSelectedMessage();
    void clearWokenSnoozes(const std::optional<std::string>& leaving);
    void openConversation(const std::vector<MessageSummary>& conversation, const MailboxRef& ref,
                          std::shared_ptr<StoreSession> session);
    std::string bodyUnavailableText(const MailboxRef& ref) const;

    // --- Flags and labels -------------------------------------------------------------------
    void setFlag(const std::string& flag, bool on, const std::set<std::string>& ids);
    void applyFlagLocally(const std::string& flag, bool on, const std::set<std::string>& ids);
    // The list's base after a flag change of the messages keyed `changed` (changedKey()), which
    // took the list from revision `from` and the inbox lists from `inboxFrom`.
    void reflagListBase(std::uint64_t from, std::uint64_t inboxFrom, const std::set<std::string>& changed);
    void applyLabelLocally(const std::string& label, bool adding, const std::set<std::string>& ids);

    // --- Mail operations: flags, read state, snoozing, pins and mutes, list write-back --------
    // The loaded messages, then the server-search hits not among them.
    std::vector<MessageSummary> loadedSummaries() const;
    void removeLoaded(const std::set<std::string>& ids);
    // Clears a selection the lists no longer hold, or reloads the open conversation when it changed.
    void refreshOpenThread();
    // Hands the loaded list, shortened or changed, back to where it came from: the unified
    // folder's lists, the accounts' inbox lists and unified sources, the message store. With
    // `changed` (account-scoped ids, see changedKey()), only those messages differ from what the
    // store holds, and only they are written: a read or a label is one row, not the whole list
    // queued before the next page's read.
    // With `inPlaceFrom`, the changed messages were edited in place in the list of that revision,
    // and nothing else changed since.
    void storeVisibleMessages(const std::set<std::string>* changed = nullptr,
                              std::optional<std::uint64_t> inPlaceFrom = std::nullopt);
    // The unified inbox's write-back of such an edit while the list was the merge of the sources.
    void storeUnifiedChanges(const std::set<std::string>& changed);
    // Takes an edited list of the same accounts in the same order; anything else is ignored.
    void updateAccounts(std::vector<MailAccount> list);
    // The shown conversation holding the message: visible conversations first, then all.
    std::optional<MessageThread> threadContaining(const std::string& messageID);
    // The quoted subject of one conversation, else the count followed by " conversations".
    static std::string selectionTitle(const std::vector<MessageThread>& threads);
    void toggleStar();
    void toggleReadSelected();
    bool selectionHasUnread();
    void toggleReadBulkSelection();
    void toggleStarBulkSelection();
    void snoozeSelection(Date until);
    bool canSnoozeSelection();
    void snoozeSelected(const MessageThread& conversation, Date until);
    void unsnooze(const std::string& messageID, const Uuid& account);
    bool canSnooze(const MessageThread& conversation) const;
    // Applies `change` to the account's published book at once and, on the shared files' queue, to
    // the file as it is then, so the helper's marks written meanwhile survive.
    void changeSnoozes(const Uuid& account, std::function<void(SnoozeBook&)> change);
    // Muting from an inbox archives the conversations with the removal's own toast; false when
    // nothing was removed.
    bool archiveMutedConversations(const std::vector<MessageThread>& threads, const std::string& title,
                                   std::function<void()> undo);
    // none: the selected conversations.
    void togglePin(std::optional<std::vector<MessageThread>> threads = std::nullopt);
    void toggleMute(std::optional<std::vector<MessageThread>> threads = std::nullopt);
    void unmuteConversation(const MuteEntry& entry);
    void loadPinsAndMutes();
    // Changes made before the books are loaded are kept and made again on the loaded books.
    void changePins(std::function<void(PinBook&)> change);
    void changeMutes(std::function<void(MuteBook&)> change);
    bool pinsAndMutesLoaded() const { return pinsAndMutesLoaded_; }
    // The new messages of `ref` without the replies to muted conversations, which are moved away.
    std::vector<MessageSummary> archiveMutedReplies(std::vector<MessageSummary> messages, const MailboxRef& ref);
    // Drops from the shown list, the inbox lists and the unified sources what the removal keys hide.
    void hideMutedReplies();
    // After a failed move: the replies back in the lists they were hidden from.
    void showMutedRepliesAgain(const std::vector<MessageSummary>& replies, const MailboxRef& ref);

    // --- Permanent delete -------------------------------------------------------------------
    // Moves the selected message (its conversation in conversation view) to Trash with undo, or
    // asks to delete it for good when it can't go there. `heldKey`: an auto-repeated key-down,
    // which never acts (a destructive key acts once per press); the same for the actions below.
    void trashSelected(bool heldKey = false);
    // Takes the request by value: callers pass the published one, which this clears first.
    void confirmPermanentDelete(PermanentDeleteRequest request, bool wholeConversation);
    static std::string markedDeletedNote(std::size_t count, const std::string& mailbox);

    // --- Removals: pending removals with undo (PendingRemoval.h describes the engine) --------
    // For a source mailbox, the server operation that removes its messages, or none to leave them.
    using RemovalTarget = std::function<std::optional<PendingRemoval::Operation>(const MailboxRef&)>;
    // The toast title from the messages the removal really planned (accounts without a session
    // and mailboxes left alone are not counted).
    using RemovalTitle = std::function<std::string(const std::vector<MessageSummary>& planned)>;
    const std::map<Uuid, PendingRemoval>& pendingRemovals() const { return pendingRemovals_; }
    // How many waiting removals hide the message with this removal key.
    std::size_t pendingRemovalCount(const std::string& key) const;
    bool removeMessages(const std::vector<MessageSummary>& messages, const std::string& title, std::string symbol,
                        bool undoable, std::function<void()> undo, const RemovalTarget& target);
    bool removeMessages(const std::vector<MessageSummary>& messages, const RemovalTitle& title, std::string symbol,
                        bool undoable, std::function<void()> undo, const RemovalTarget& target);
    void removeSelected(std::optional<std::string> title, std::string symbol, PendingRemoval::Operation operation);
    void performRemoval(const std::vector<MessageSummary>& targets, const MessageSummary& primary,
                        std::optional<std::string> title, std::string symbol, PendingRemoval::Operation operation);
    // The list without the messages waiting to be removed; a message without its own account id
    // is keyed with `accountID` (kept when there is none). No work when nothing waits.
    std::vector<MessageSummary> hidingPendingRemovals(std::vector<MessageSummary> messages,
                                                      const std::optional<Uuid>& accountID) const;
    // The same for a list of the shown mailbox: its messages without an account id are its account's.
    std::vector<MessageSummary> hidingPendingRemovalsShown(std::vector<MessageSummary> messages) const;
    // The message waits to be removed (keyed as above).
    bool isPendingRemoval(const MessageSummary& message, const std::optional<Uuid>& accountID) const;
    asio::awaitable<void> commitRemoval(Uuid id);
    void undoRemoval(const Uuid& id);
    void restoreRemoval(const PendingRemoval& removal);
    void showMarkedDeletedNote(bool markedOnly, const MailboxRef& ref, std::size_t count);
    // The server operations of removals: a move to `destination`, and deletion for good.
    static StoreSession::Task<bool> serverMove(std::shared_ptr<StoreSession> session, MailboxRef ref,
                                               std::vector<std::uint32_t> uids, std::string destination);
    static StoreSession::Task<bool> serverDelete(std::shared_ptr<StoreSession> session, MailboxRef ref,
                                                 std::vector<std::uint32_t> uids);
    static PendingRemoval::Operation movingTo(std::string destination);
    static PendingRemoval::Operation deleting();
    // A move that first marks the messages junk (or not junk); a failure to mark is ignored.
    static PendingRemoval::Operation movingMarked(std::string destination, bool junk);

    // --- Removals: archive, Trash, delete, Junk, folder actions and drops -------------------
    // The account's Archive, else All Mail; none when it has neither or `ref` is that mailbox.
    std::optional<Mailbox> archiveTarget(const MailboxRef& ref) const;
    // The account's Trash (Junk) mailbox; none without one or when `ref` is it.
    std::optional<Mailbox> trashTarget(const MailboxRef& ref) const;
    std::optional<Mailbox> junkTarget(const MailboxRef& ref) const;
    // The account's inbox path; none when `ref` is the inbox.
    std::optional<std::string> inboxTarget(const MailboxRef& ref) const;
    void archiveSelected(bool heldKey = false);
    void archiveBulkSelection(bool heldKey = false);
    // The archive and mark-read buttons of a sender-group row.
    void archiveSenderGroup(const std::string& groupID);
    void markSenderGroupRead(const std::string& groupID);
    // Groups one inbox tab's rows by sender (or stops) and remembers the grouped tabs.
    void setGroupBySender(bool on, InboxTab tab);
    void trashSelection(bool heldKey = false);
    void deleteBulkPermanently(const BulkDeleteRequest& request);
    // The quoted subject of one message (conversation), else the count of messages (conversations).
    std::string messageCountText(const std::vector<MessageSummary>& messages) const;
    void moveSelectionToJunk(bool blockSender, bool heldKey = false);
    void markSelectionNotJunk(bool heldKey = false);
    bool canMoveSelectionToJunk();
    // The reader's Move to Junk: the Junk mailbox when the message can go there.
    std::optional<Mailbox> junkMailbox(const std::optional<MessageSummary>& message) const;
    void moveToJunk(const MessageSummary& message);
    // Dropped text items (drag payloads, see droppedMessages) moved onto a folder with undo, or
    // copied there. True when they named any message.
    bool dropMessages(const std::vector<std::string>& items, const MailboxRef& target, bool copy);
    // Folder operations: none on success, else the text to show.
    asio::awaitable<std::optional<std::string>> createFolder(std::string name, Uuid account,
                                                             std::optional<Mailbox> parent);
    asio::awaitable<std::optional<std::string>> renameFolder(Mailbox folder, Uuid account, std::string name);
    asio::awaitable<std::optional<std::string>> deleteFolder(Mailbox folder, Uuid account);
    // Deletes for good the Junk messages up to the newest one the person has seen.
    void emptyJunk(const Uuid& account);

    // --- Snoozes ----------------------------------------------------------------------------
    struct SnoozedEntry {
        MailAccount account;
        SnoozeEntry entry;
    };
    std::vector<SnoozedEntry> snoozedEntries() const;
    void setSnoozeBook(const Uuid& account, SnoozeBook book);
    void scheduleSnoozeWake();
    void wakeDueSnoozes();
    // Marks the account's returns due at `now` in its file and announces those this store marked.
    void markSnoozeReturns(const Uuid& account, Date now);
    void announceSnoozeReturns(const Uuid& account, std::vector<SnoozeEntry> returned);
    // While the helper owns the books, returns and reminders it has not marked yet are looked at
    // again after this many seconds.
    static constexpr int ownerRetrySeconds = 5;
    std::function<Date()> snoozeClock;
    // Changes to the books the helper writes too that could not be written yet (the helper owns
    // them, or the file can't be written now) are kept and written after this many seconds,
    // again and again until they are.
    void retryKeptBookChanges();
    bool isRetryingBookChanges() const { return bookRetryTask_ && !(*bookRetryTask_)->isFinished(); }

    // --- Drafts -----------------------------------------------------------------------------
    // A new message, however it is started: the default compose account, the preferred format,
    // the account's signature in the body.
    ComposeDraft newDraft();
    // A new message a link fills in (a mailto: link, the command line): recipients, subject and
    // the answered Message-ID; a body is plain text and stays that text in every format, the
    // signature below it.
    ComposeDraft newDraft(const MailtoRequest& request);
    // A new message from a saved template: its subject, its body above the signature, and the
    // template's id, so the compose window asks for the template's blanks.
    ComposeDraft newDraft(const MailTemplate& mailTemplate);
    // A mailto: link followed in a message, read field by field; a broken URL gives newDraft().
    ComposeDraft composeDraft(std::string_view mailtoURL);
    // A request handed in from outside (a link, a file, a script) as a new draft: screened first
    // (ScreenedRequest); refused addresses are left out, logged and shown in the banner.
    ComposeDraft screenedDraft(const MailtoRequest& request);
    // The same in two halves, so that the heavy one can run off the main thread for a link of
    // megabytes: the new draft and its account's signature (main thread), then the screening and
    // the filling in (any thread; no store state; gives the refusals), then the refusals
    // reported (main thread).
    static std::vector<std::string> screenedInto(ComposeDraft& draft, const MailtoRequest& request,
                                                 const std::optional<std::string>& signature);
    void reportRefused(const std::vector<std::string>& rejected);
    // The drafts a compose window opens; none while the message is not loaded, has no mailbox or
    // its account is gone. Attachments that travel along wait in the pending attachments.
    std::optional<ComposeDraft> replyDraft(const OpenMessage& message, bool all);
    // The plain reply of a notice or an AI app: from the account's own address, no format, `text`
    // above the account's signature and the quote, answering the message at `mailbox` and `uid`.
    static ComposeDraft replyDraft(const MailAccount& account, const ParsedMessage& original, bool all,
                                   const std::string& mailbox, std::uint32_t uid, std::string_view text);
    std::optional<ComposeDraft> forwardDraft(const OpenMessage& message);
    // The open message of a Drafts folder as a draft to edit.
    std::optional<ComposeDraft> draftForEditing();
    // Addresses as a draft's address field holds them: "Name <address>" or the address, by ", ";
    // a name that would split the list or lose its text when read back is put in quotes.
    static std::string addressList(const std::vector<MailAddress>& addresses);
    std::optional<std::string> signature(const std::optional<Uuid>& account) const;
    // Calls `done` on the main executor: true when the server copy was written, false when the
    // save could not be attempted, or the error.
    void saveDraftOnServer(const ComposeDraft& draft, std::vector<OutgoingAttachment> attachments,
                           std::function<void(std::expected<bool, std::string>)> done);
    // Runs `operation` after the one stored under `key` has ended; `done` gets its outcome.
    using DraftOperation = std::function<asio::awaitable<std::expected<void, std::string>>()>;
    void runDraftOperation(const std::optional<std::string>& key, DraftOperation operation,
                           std::function<void(std::expected<void, std::string>)> done);

    // --- Move and copy ----------------------------------------------------------------------
    // What a transfer between accounts did: the source UIDs that reached the target (and, for a
    // move, were then deleted from the source), and the error that stopped it.
    struct Transfer {
        std::vector<std::uint32_t> transferred;
        bool markedDeleted = false;
        std::optional<StoreSession::Error> error;
    };
    std::vector<FolderChoice> moveChoices(const MoveRequest& request) const;
    // Takes the request by value: the palette passes the published one, which this clears first.
    void performMove(MoveRequest request, const FolderChoice& choice);
    void copyMessages(const std::vector<MessageSummary>& messages, const MailboxRef& target, const std::string& name);
    // The server work that takes a source mailbox's UIDs to the target, which the removal engine
    // runs after the undo window; none for the target itself or an unreachable target account.
    std::optional<PendingRemoval::Operation> moveOperation(const MailboxRef& source, const MailboxRef& target);
    std::optional<MailboxKey> mailboxKey(const MessageSummary& message) const;
    std::vector<MailboxKey> recentMoveFolders() const;
    void rememberMoveFolder(const MailboxRef& ref);
    void forgetMoveFolder(const MailboxRef& ref);
    // Message by message, so only one message is held at a time: fetch from the source, append
    // to the target; stops at the first failure. With `removeFromSource` the UIDs that reached
    // the target, and only those, are then deleted from the source.
    static asio::awaitable<Transfer> transferMessages(std::shared_ptr<StoreSession> source, std::string sourcePath,
                                                      std::vector<std::uint32_t> uids,
                                                      std::shared_ptr<StoreSession> target, std::string targetPath,
                                                      bool removeFromSource);
    // The messages the list knows: the loaded ones, then the server hits not among them.
    std::vector<MessageSummary> knownMessages() const;
    // The banner text of a transfer that stopped: how many of `asked` reached the folder, then why.
    static std::string partialTransferText(const Transfer& transfer, std::size_t asked, const std::string& name,
                                           bool moving);
    // The display name of a listed folder, else its path.
    std::string folderName(const MailboxRef& ref) const;

private:
    static StoreSession::Task<bool> crossAccountMove(std::weak_ptr<MailStore> weak, std::shared_ptr<StoreSession> source,
                                                     MailboxRef from, std::vector<std::uint32_t> uids,
                                                     std::shared_ptr<StoreSession> target, MailboxRef to,
                                                     std::string name);
    // After a partly failed move: the messages that reached the target leave the lists and the
    // local store, and the banner shows `text`.
    void dropTransferred(const MailboxRef& from, const std::vector<std::uint32_t>& uids, const std::string& text);

public:

    // --- Draft save notice and journal restore ----------------------------------------------
    // After a save: tells the journal the server has the draft, or shows that only this computer
    // does (not for a draft whose window is open, nor while quitting).
    void noteDraftSaved(const ComposeDraft& draft, bool onServer);
    // Once after launch: hands the journaled drafts to the interface one at a time through
    // reopenDraft; a draft not taken within about 3 s ends it (the rest wait for the next launch).
    asio::awaitable<void> reopenJournaledDrafts();
    void setReopenDraft(std::optional<ComposeDraft> draft);

    // --- Draft and outbox conversions --------------------------------------------------------
    // The item built from the draft, completed with what the draft's identity and format mean for
    // the wire; unchanged when its account is gone. The identity is remembered for the recipients.
    OutboxItem applyIdentity(const ComposeDraft& draft, OutboxItem item);
    // The one memory of the identity last used per correspondent, read from its file at start.
    IdentityMemoryStore& identityMemory();
    // The identity a draft goes out from: the one of its account (else the first account) whose
    // address it names, else the account's own; none without an account.
    std::optional<MailIdentity> identity(const ComposeDraft& draft) const;
    // Gives a draft rebuilt from a queued item its format, rich document and identity back.
    void restoreFormat(const OutboxItem& item, ComposeDraft& draft) const;
    // Without an HTML body, the attachments without their content ids.
    static std::vector<OutgoingAttachment> attachmentsForBody(std::vector<OutgoingAttachment> attachments,
                                                              const std::optional<std::string>& html);

    // --- Gmail labels -----------------------------------------------------------------------
    // Adds or removes one label (its user-visible name) on the messages that lack or carry it;
    // `toast`: a removal shows "Removed label" with Undo.
    void setGmailLabel(const std::string& label, bool adding, const std::vector<MessageSummary>& messages, bool toast);
    // The user labels to show for the messages, first seen first, without the shown folder's own.
    std::vector<std::string> gmailLabels(const std::vector<MessageSummary>& messages) const;
    // The one test of a Gmail account: its preset, or an IMAP host of Google's mail.
    static bool isGmailAccount(const MailAccount& account);
    // Some message of the selection belongs to a Gmail account.
    bool selectionHasGmailMessages();
    // The label picker for the selection's messages of its first Gmail account (titled after all
    // of the selection); without Gmail mail the copy-to-folder palette instead.
    void requestLabels();

    // --- Watchers ---------------------------------------------------------------------------
    void startWatchers();
    void restartWatchers();
    void reconnectAccount(const Uuid& account);
    void stopWatchers(const Uuid& account);
    void handleWatcherState(const MailboxWatcher::State& state, const MailboxRef& ref);
    void handleWatcherChange(const MailboxRef& ref);
    const std::unordered_map<MailboxRef, std::shared_ptr<StoreWatcher>>& watchers() const { return watchers_; }
    const std::set<Uuid>& idleUnsupported() const { return idleUnsupported_; }

    // --- Polling, refresh and wake ----------------------------------------------------------
    void startPolling();
    void pollRound();
    void refreshSelected();
    void syncAllInboxes();
    // The selected mailbox's own sync runs, or began moments ago.
    bool selectedSyncIsFresh() const;
    // A sync asked for at `asked` still answers a request for new mail: it runs, or has just
    // ended, and IDLE brings what came since.
    bool isFresh(Date asked) const;
    void checkForNewMail();
    void handleWake();

    // --- Sync scheduler, pausing, housekeeping, new-mail notices and sync failures ----------
    // Creates the scheduler once and registers the accounts with it; a second call does nothing.
    void startScheduler();
    // Queues the request's jobs in a task and returns it; none before the scheduler exists.
    std::optional<TaskHandle> syncJobs(SyncRequest request);
    // The scheduler's job runner: the account's folder list or its inbox.
    asio::awaitable<std::expected<void, StoreSession::Error>> runSyncJob(SyncJob job);
    void applySyncStatus(const AccountStatus& status, const Uuid& account);
    void noteWatcherRefusal(const StoreWatcher& watcher, const Uuid& account, const std::string& reason);
    // The account's folder list with counts, and its inbox (or the selection when that is it).
    asio::awaitable<std::expected<void, StoreSession::Error>> refreshFolders(Uuid account);
    asio::awaitable<std::expected<void, StoreSession::Error>> checkInbox(Uuid account);
    // The job that retries the selected mailbox's sync after a pass that failed or could not read
    // all of it: runs the pass again while that mailbox is still shown and takes its outcome, so
    // the scheduler backs off from a pass that keeps failing.
    asio::awaitable<std::expected<void, StoreSession::Error>> retrySelectedSync(SyncJob job);
    // Notes why the selected mailbox's pass fell short and, for a failure worth retrying of a pass
    // the scheduler didn't run, backs the account off and queues that job. `scheduled`: the pass is
    // that job's, whose failure the scheduler backs off and retries itself.
    void retrySelectedLater(const MailboxRef& ref, const StoreSession::Error& error, bool scheduled);

    void pauseAccount(const Uuid& account);
    void resumeAccount(const Uuid& account);
    void retrySync(const Uuid& account);
    void retryKeychain(const Uuid& account);
    AccountStatus syncStatus(const Uuid& account) const;

    void startHousekeeping();
    asio::awaitable<void> housekeepingRound();
    void resyncAll(double delaySeconds);
    void updateSyncingFlag(const std::optional<TaskHandle>& handle);

    void offerNotifications(const std::vector<MessageSummary>& messages, const MailAccount& account,
                            const std::string& mailbox);
    void postDeliveries(const std::vector<NotificationDelivery>& deliveries);
    // Whether a reminder (a snoozed message back) of the account is posted now, and with which
    // sound: the account's notices off or its quiet hours hold it back.
    NotificationDecision reminderDecision(const Uuid& account) const;
    void postSummaryDelivery(const NotificationSummary& summary);
    void scheduleNotificationFlush();
    void beginNotificationCatchUp();

    void reportSyncFailure(const StoreSession::Error& error, const Uuid& account);
    void clearAccountIssue(const Uuid& account);
    // What a session told of its server stalling (see StoreSession::setStallHandler); a session
    // dropped meanwhile is not heard any more.
    void noteServerStall(const Uuid& account, const void* session, bool stalled, std::optional<Date> givenUpBy);
    void startNetworkMonitor();
    void networkChanged(bool online, bool pathChanged);
    void reconnectAfterNetworkChange();

    // --- Lists: paging, profiles, count and flag refreshes, unified folders ------------------
    ProfileCenter& profileCenter() const { return *env_.profiles; }
    std::vector<MailAccount> orderedAccounts() const;
    std::vector<Uuid> visibleAccountIDs() const;
    std::map<Uuid, std::int64_t> inboxUnreadCounts() const;
    std::int64_t unifiedInboxUnreadCount() const;
    std::int64_t inboxUnreadCount(const std::optional<Uuid>& profileID) const;
    void reorderAccounts(const std::vector<Uuid>& displayed, const std::set<std::size_t>& offsets,
                         std::size_t toOffset);
    void moveAccount(const Uuid& account, std::int64_t step, const std::vector<Uuid>& displayed);
    void applySelectedProfile();
    void revealAddedAccounts(const std::vector<Uuid>& before, const std::vector<Uuid>& after);
    std::string unifiedInboxTitle() const;
    // The sidebar's word on an account, derived from the published state each time it is drawn.
    SidebarAccountStatus sidebarStatus(const MailAccount& account) const;
    // The first moment after `now` at which an account's status texts read otherwise by
    // themselves (a retry's countdown), for the views that show them to be drawn again then.
    std::optional<Date> accountTextsChangeAt(Date now) const;
    // The trimmed name, or the address when the name is blank or another account shares it.
    std::string accountTitle(const MailAccount& account) const;
    // The accounts whose status needs the user, in the saved account order.
    std::vector<AccountAttention> accountsNeedingAttention() const;
    // Whether an account the choice shows (a profile, or none for all accounts) needs the user.
    bool profileNeedsAttention(const std::optional<Uuid>& profileID) const;

    // The stored first page again after a sync: at least 300 and at least `limit` messages, or
    // `fallback` when the store doesn't know the mailbox.
    asio::awaitable<std::vector<MessageSummary>> storedMessages(MailboxRef ref, std::int64_t limit,
                                                                std::vector<MessageSummary> fallback);
    void resetOlderPaging();
    bool canLoadOlder() const;
    void loadOlder();
    bool isLoadingOlder() const { return requests_.isLoadingOlder; }
    const std::unordered_set<MailboxRef>& olderExhausted() const { return olderExhausted_; }
    void persistSearchResults(const std::set<std::string>& ids);
    // One older page of a mailbox, store first, then the server; none when nothing older exists.
    asio::awaitable<std::optional<std::vector<MessageSummary>>> fetchOlderPage(MailboxRef ref,
                                                                              std::optional<PageCursor> cursor);

    asio::awaitable<void> refreshCounts(Uuid account, std::vector<std::string> paths);
    asio::awaitable<void> refreshAfterRemoval(MailboxRef ref, PendingRemoval::Operation operation);
    void scheduleFolderRefresh(const Uuid& account);
    void scheduleFlagRefresh(const MailboxRef& ref);
    asio::awaitable<void> refreshFlags(MailboxRef ref);

    static MailboxRef unifiedFolderRef(UnifiedFolder folder);
    void openUnifiedFolder(UnifiedFolder folder);
    void rebuildUnifiedFolderList();
    void storeUnifiedFolderMessages();
    std::int64_t unifiedFolderCount(UnifiedFolder folder) const;
    std::optional<std::string> virtualMailboxTitle(const std::optional<MailboxRef>& ref) const;
    void refreshUnifiedFolder();
    bool canLoadOlderInUnifiedFolder() const;
    void loadOlderInUnifiedFolder();
    void reloadSnoozedFolder();
    std::int64_t snoozedCount() const;
    const std::set<std::string>& virtualSourceIDs() const { return virtualSourceIDs_; }
    // Sets damaged or newer snooze files aside before anything writes them; touches no store state.
    static void checkSnoozeFiles(const std::filesystem::path& supportDirectory, const std::vector<Uuid>& accounts);
    // --- Favourites, custom tabs and To Reply ---------------------------------------------
    // The organizer behind them, made on first use.
    MailOrganizer& organizer();
    std::vector<FavoriteItem> favoriteItems();
    void moveFavorites(const std::set<std::size_t>& fromOffsets, std::size_t toOffset);
    void setShowsToReply(bool shows);
    bool isPinned(const std::string& path, const Uuid& accountID);
    // The folder a pin opens, found again after it moved or was renamed; the stored pin follows
    // on a later turn of the main executor.
    std::optional<Mailbox> mailbox(const FolderPin& pin);
    void saveSmartMailbox(const SmartMailbox& mailbox);
    void deleteSmartMailbox(const Uuid& id);
    std::optional<CustomTab> selectedCustomTab();
    bool isCustomTabSelected();
    void selectInboxTab(InboxTab tab);
    static MailboxRef smartMailboxRef(const Uuid& id);
    static std::optional<Uuid> smartMailboxID(const MailboxRef& ref);
    // The To Reply list or a smart mailbox's.
    static bool isVirtual(const MailboxRef& ref);
    // Held until the next call finds the inputs changed.
    const std::vector<MessageThread>& toReplyThreads();
    bool needsReply(const MessageThread& thread);
    void dismissToReply(const MessageThread& thread);
    void skipToReply(const MailAddress& sender, bool wholeDomain);
    void restoreReplyDismissals(const ReplyDismissals& dismissals);
    std::set<std::string> ownAddresses() const;
    std::shared_ptr<const Screener> currentScreener() const;
    // The cached Sent lists by account, with the loaded one when an account's Sent is shown.
    std::map<Uuid, std::vector<MessageSummary>> currentSentLists() const;
    // What the people card shows of one address: the mail exchanged with it (the inboxes, the
    // mailbox on screen when it is another of an account's own, and the Sent lists), at most five
    // recent subjects.
    PersonSummary personSummary(std::string_view address) const;
    // That person's messages waiting in Reply Later (oldest added first, each message once) and
    // the follow-ups on mail sent to them, in the book's order.
    std::pair<std::vector<PileEntry>, std::vector<FollowUp>> triageItems(std::string_view address) const;
    void setSentList(const Uuid& account, std::vector<MessageSummary> messages);
    // Reads the accounts' Sent mailboxes again from the cache (the people the user writes to):
    // when forced, never read, or read more than 900 s ago; else returns at once.
    asio::awaitable<void> refreshSentLists(bool force = false);
    const std::optional<TriageToast>& toast() const { return toast_; }
    void showUndoToast(std::string title, std::string symbol, std::function<void()> undo);
    // Runs the toast's undo action at most once; nothing when the toast has none.
    void performToastUndo();
    // Closes the toast at once.
    void dismissToast();

    // --- Smart lists ------------------------------------------------------------------------
    // The store's rebuild of the visible list for a selection it builds itself.
    void rebuildMessages();
    // Refills the list of a To Reply or smart-mailbox selection; nothing for any other.
    void rebuildSmartList();
    // The organizer side's refresh entry.
    void refreshSmartLists();
    // Per visible account, its inbox list without deleted messages (empty without a list).
    std::map<Uuid, std::vector<MessageSummary>> smartMailboxSource() const;
    std::optional<std::string> smartListTitle(const std::optional<MailboxRef>& ref);
    std::int64_t unreadCount(const SmartMailbox& smartMailbox) const;

    // --- Outbox notices ---------------------------------------------------------------------
    // Why a due item can't be sent now, or none.
    std::optional<std::string> outboxWaitReason(const OutboxItem& item) const;
    void reportOutboxWaits();
    // A transient send failure: true when the item was rescheduled.
    bool outboxSendFailed(const OutboxItem& item, const std::string& errorText);
    // Applies `change` to the published outbox at once and, on the outbox file's queue, to the
    // file as it is then, so what the helper wrote meanwhile survives; the merged file becomes
    // the published outbox.
    void changeOutbox(std::function<void(Outbox&)> change);
    // The same, then `done(written)` on the main executor once the file was changed (or not).
    void changeOutbox(std::function<void(Outbox&)> change, std::function<void(bool)> done);

    // --- Queueing and sending outgoing mail: the Outbox, its runner, after a send ---------------
    // Every outgoing message is queued here with its undo-send window or send-later time; the
    // runner sends due items only while this process holds the outbox owner lock (without it
    // the background helper sends them). Fails before anything is stored: no account, an
    // insecure submission server, or the item's validation text.
    std::expected<OutboxItem, MailError> enqueueSend(const ComposeDraft& draft,
                                                     std::vector<OutgoingAttachment> attachments,
                                                     std::optional<Date> sendAt = std::nullopt,
                                                     std::optional<std::int64_t> followUpDays = std::nullopt,
                                                     bool archiveOriginal = false);
    // Takes an item back out unless the outbox file, read again, shows it being sent; with
    // `reopen` it comes back as a draft (`reopenDraft`) once the file agreed.
    void cancelSend(const Uuid& id, bool reopen);
    void sendNow(const Uuid& id);
    void reschedule(const Uuid& id, Date date);
    void hideRepliedOriginals(const OutboxItem& item);
    void restoreArchiveTargets(const OutboxItem& item);
    void unhideArchiveTargets(const std::vector<MessageSummary>& targets, const OutboxItem& item);
    void forgetTriageEntries(const Uuid& account);
    // The attachments of a reopened draft, handed over once.
    std::vector<OutgoingAttachment> takePendingAttachments(const Uuid& draftID);
    const std::map<Uuid, std::vector<MessageSummary>>& sendArchiveTargets() const { return sendArchiveTargets_; }
    // (Re)starts the runner: one pass, then a sleep fitted to the next send date.
    void restartOutboxTask();
    bool isOutboxRunning() const { return outboxTask_ && !(*outboxTask_)->isFinished(); }
    // One sending pass: claims the due items whose accounts are ready and delivers them one
    // after the other; true when it claimed any.
    asio::awaitable<bool> sendDueOutboxItems();
    asio::awaitable<void> deliver(OutboxItem item);
    void sendFailed(const OutboxItem& item, const std::string& reason);
    asio::awaitable<void> didSend(OutboxItem item, std::shared_ptr<StoreSession> session,
                                  std::optional<std::string> draftsMailbox);
    asio::awaitable<void> markRepliedAfterSend(OutboxItem item, std::shared_ptr<StoreSession> session);
    asio::awaitable<void> archiveAfterSend(OutboxItem item, std::shared_ptr<StoreSession> session);
    // Follow-up reminders after a send (the follow-up side owns the book and its timer).
    void addFollowUpAfterSend(const OutboxItem& item, Date now);

    // --- Quitting ---------------------------------------------------------------------------
    void savePinBook();
    void saveMuteBook();
    // Commits waiting removals, sends what waits in its undo-send window, waits while a message
    // is being sent and writes every book; `done` runs on the main executor.
    void prepareForQuit(std::function<void()> done);
    // Returns once no outbox item is being sent (or when cancelled).
    asio::awaitable<void> waitWhileSending(TaskHandle task);

    // --- Rules on new mail, rule editing and applying a rule ---------------------------------
    // The notification candidates of a synced inbox after its new mail went through the rules.
    std::vector<MessageSummary> runRules(const MailboxRef& ref, const std::optional<CachedMailbox>& previous,
                                         std::uint32_t uidValidity, const std::vector<MessageSummary>& messages);
    // The same with the inbox before the sync given by its highest known UID (none: nothing is new).
    std::vector<MessageSummary> runRules(const MailboxRef& ref, std::optional<std::uint32_t> highestKnown,
                                         std::uint32_t uidValidity, const std::vector<MessageSummary>& messages);
    // Carries out outcomes on the local lists at once and on the server in one background task;
    // `uidValidity` absent: the message store is not written.
    void applyRuleOutcomes(const std::vector<RuleOutcome>& outcomes, const MailboxRef& ref,
                           const std::vector<MessageSummary>& messages, std::optional<std::uint32_t> uidValidity);
    static std::vector<MessageSummary> applyingRuleEffects(std::vector<MessageSummary> messages, const MailboxRef& ref,
                                                           const std::unordered_set<std::uint32_t>& moved,
                                                           const std::unordered_set<std::uint32_t>& read,
                                                           const std::unordered_set<std::uint32_t>& flagged);
    void saveRule(const MailRule& rule);
    void beginRule(const std::optional<MessageThread>& thread);
    struct RuleFolderChoice {
        std::string path;
        std::string label;
        friend bool operator==(const RuleFolderChoice&, const RuleFolderChoice&) = default;
    };
    std::vector<RuleFolderChoice> ruleFolderChoices() const;
    std::int64_t previewRule(const MailRule& rule);
    void applyRuleToInbox(const MailRule& rule);

    // --- Actions on a message route -----------------------------------------------------------
    // Straight to the server, no undo; the lists change only after the server accepted. They act
    // only on a mailbox the account has and only while the UID still names the routed message.
    using RouteResult = std::expected<void, RouteActionError>;
    static bool matches(const MessageSummary& message, const MessageRoute& route);
    asio::awaitable<std::optional<MessageSummary>> summary(MessageRoute route);
    asio::awaitable<std::expected<std::shared_ptr<StoreSession>, RouteActionError>> waitForSession(Uuid account,
                                                                                                 double timeout);
    asio::awaitable<RouteResult> archive(MessageRoute route);
    asio::awaitable<RouteResult> trash(MessageRoute route);
    asio::awaitable<RouteResult> move(MessageRoute route, std::string destination);
    asio::awaitable<RouteResult> setFlagged(bool on, MessageRoute route);
    asio::awaitable<RouteResult> setSeen(bool on, MessageRoute route);
    // Snoozes the routed message's conversation as the list shows it (else the message alone).
    asio::awaitable<RouteResult> snooze(MessageRoute route, Date until);
    bool isListShowing(const MessageRoute& route) const;
    // A notice's action: waits up to about 10 s for the store, closes the message's other notices,
    // runs the action and reports a failure as a notice of its own. Never fails.
    static asio::awaitable<void> handleNotificationAction(std::shared_ptr<Clock> clock, std::string identifier,
                                                          MessageRoute route, std::optional<std::string> replyText);
    // A reply typed into a notice (trimmed, not empty): queued with the undo window, then the
    // original marked read. Fails with the text to show: no such account, no such message, or
    // the outbox's refusal (nothing queued, nothing marked).
    asio::awaitable<std::expected<void, std::string>> reply(MessageRoute route, std::string text);
    // The routed message from the cache, else from the server once the account's session is up
    // (waiting up to 15 s); nullptr when neither has it.
    asio::awaitable<std::shared_ptr<const ParsedMessage>> loadMessage(MessageRoute route, MessageSummary summary);
    // A message window's body: from the cache, else through the account's session as it is now;
    // fails with the text to show.
    asio::awaitable<std::expected<std::shared_ptr<const ParsedMessage>, std::string>> routedBody(MessageRoute route,
                                                                                                 MessageSummary summary);
    // The reply of a notice: the text, the signature and the quoted original; from the summary
    // alone (no quote) when the original couldn't be had.
    static ComposeDraft quickReplyDraft(const MailAccount& account, const MessageSummary& summary,
                                        const MessageRoute& route, const std::string& text,
                                        const ParsedMessage* original);

    // --- Verification codes and invitation replies -----------------------------------------
    // Copies the code and plans its clearing: after `clearAfter` seconds, or the code settings'
    // delay when `fromSettings`; below 1 second never.
    void copyCodeToPasteboard(const std::string& code, std::int64_t clearAfter, bool fromSettings);
    void copyCode(const std::string& code, const std::optional<MessageSummary>& message);
    // After a code of this message was copied: read at once, and tidied later where asked.
    void noteCodeCopied(const MessageSummary& message);
    // The verification-code centre, made on first use.
    CodeCenter& codeCenter();
    asio::awaitable<void> copyCode(std::string code, MessageRoute route);
    // Archives a code's message with an undo window; the one being read is left alone.
    void tidyCode(const MessageSummary& message);
    // Runs `action` 900 s from now, in place of any tidy waiting for the same message.
    void scheduleCodeTidy(const std::string& id, std::function<void()> action);
    const std::map<std::string, TaskHandle>& pendingCodeTidies() const { return pendingCodeTidies_; }
    // At quit: the copied code leaves the clipboard, if the clipboard still holds it.
    void clearCopiedCode();
    std::vector<std::string> accountAddresses() const;
    // Sends the iMIP reply to the organizer, records the answer and confirms with a toast; the
    // error's text when it could not be sent.
    asio::awaitable<std::expected<void, std::string>> replyToInvite(CalendarInvite invite,
                                                                   CalendarInvite::Response response,
                                                                   MessageSummary message,
                                                                   std::optional<std::string> messageID);

    const MailStoreEnvironment& environment() const { return env_; }
    MessageLibrary& library() { return *library_; }
    MailCache& cache() { return *cache_; }

private:
    explicit MailStore(MailStoreEnvironment environment);
    void start();
    // Every change of the messages or the server results goes through here: it moves the
    // revision the conversation cache knows the list by.
    void notify(StoreGroup group) {
        if (group == StoreGroup::messages) ++messagesRevision_;
        // The accounts' addresses, the screener book and the VIPs: what the kept Screener is built from.
        if (group == StoreGroup::accounts || group == StoreGroup::books || group == StoreGroup::settings)
            ++screenerInputsRevision_;
        changed(group).emit();
    }
    // The messages signal for a change that leaves the listed messages as they are (an inbox
    // list, a base computed in the background).
    void publishMessages() { changed(StoreGroup::messages).emit(); }
    // Lets a replaced list of messages go on the background executor when it is large.
    void freeLater(std::vector<MessageSummary> old);
    // An account's changed inbox list kept everywhere it lives: the message store (under the
    // inbox's UIDVALIDITY), the unified inbox's source when the account feeds one, and the inbox
    // list. Publishes nothing; true when the inbox list changed. With `changed`, only those
    // messages go to the message store (see storeVisibleMessages()).
    bool storeInboxList(const Uuid& account, std::vector<MessageSummary> list,
                        const std::set<std::string>* changed = nullptr);
    // The key a changed message is known by in every list it lives in: its account, mailbox and
    // UID (the unified inbox tags its messages with their account, an account's own lists don't);
    // none for a message of no known account.
    std::optional<std::string> changedKey(const MessageSummary& message) const;
    // The messages of `list`, all of `account`, that `changed` names. Another account's message
    // of the same UID stays out: its loaded copy may be older than what its store holds.
    static std::vector<MessageSummary> changedOnly(const std::vector<MessageSummary>& list, const Uuid& account,
                                                   const std::set<std::string>& changed);
    // The UIDs that changed keys end in: a list's other messages cost a lookup, not a key of their own.
    static std::unordered_set<std::uint32_t> changedUIDs(const std::set<std::string>& changed);
    // The loaded messages that `changed` names, in list order; `uids` is changedUIDs(changed).
    std::vector<const MessageSummary*> changedLoaded(const std::set<std::string>& changed,
                                                     const std::unordered_set<std::uint32_t>& uids) const;
    void checkAccountFile();
    void cacheStartupTask(std::vector<Uuid> ids);
    void snoozeStartupTask(std::vector<Uuid> ids);
    void requestNotificationPermission();
    void writeDefault(std::string_view key, const DefaultsDomain::Value& value);
    void onSelectedMailboxChanged(const std::optional<MailboxRef>& previous);
    void onSelectedMessageChanged(const std::optional<std::string>& previous);
    std::string rowID(const std::string& messageID);
    const std::vector<MessageThread>& allThreads() const;
    // The stored account with this id, or null.
    MailAccount* findAccount(const Uuid& id);
    const MailAccount* findAccount(const Uuid& id) const;
    CredentialProvider credentials(const MailAccount& account);
    void dropSession(const Uuid& account);
    void dropAllSessions();
    void startFirstPage(const MailboxRef& ref);
    void startSelectedSync(const MailboxRef& ref, std::shared_ptr<StoreSession> session);
    void startSingleBody(const MessageSummary& summary, const MailboxRef& ref, std::shared_ptr<StoreSession> session);
    // Reads the cached bodies of the single-message rows above and below the open one (never
    // from the server), keeping the last few; the reader is told once they are in.
    void readAheadBeside(const MessageSummary& opened);
    // The read-ahead entry of this message with its summary as it is now, taken out; none when
    // it wasn't read ahead.
    std::optional<OpenMessage> takeReadAhead(const MessageSummary& summary);
    asio::awaitable<std::expected<std::shared_ptr<const ParsedMessage>, std::string>> loadCachedBody(
        MessageSummary summary, MailboxRef ref, std::shared_ptr<StoreSession> session);
    void flagServerStep(std::shared_ptr<StoreSession> session, std::string flag, bool on,
                        std::vector<std::uint32_t> uids, MailboxRef ref, std::set<std::string> ids);
    // Removals: the engine's common path once the plan is made.
    // `rows`: the rows as shown before the removal (tabs, pins and sender groups applied), held
    // by the caller from shownRows() so the neighbour is the next row the person sees.
    // `unasked`: a removal the person didn't ask for (a code's tidy) only takes its messages out:
    // the selection, of one row or several, stays as it is (unless it was one of them), Undo
    // selects nothing, and Undo is offered at least as long as the toast stays, whatever the
    // person's undo window.
    bool startRemovals(std::vector<PendingRemoval> plan, const std::string& title, std::string symbol, bool undoable,
                       std::function<void()> undo, const std::optional<std::string>& primaryID,
                       const ListRows& rows, bool unasked = false);
    std::optional<std::string> selectionAfterRemoving(const std::set<std::string>& removed,
                                                      const std::optional<std::string>& primaryID,
                                                      const ListRows& rows) const;
    bool removeMessagesIn(const ListRows& rows, const std::vector<MessageSummary>& messages,
                          const RemovalTitle& title, std::string symbol, bool undoable, std::function<void()> undo,
                          const RemovalTarget& target, bool unasked = false);
    void removeSelectedIn(const ListRows& rows, std::optional<std::string> title, std::string symbol,
                          PendingRemoval::Operation operation);
    void performRemovalIn(const ListRows& rows, const std::vector<MessageSummary>& targets,
                          const MessageSummary& primary, std::optional<std::string> title, std::string symbol,
                          PendingRemoval::Operation operation);
    void holdKeys(const std::set<std::string>& keys);
    void releaseKeys(const std::set<std::string>& keys);
    void withdrawToastUndo(const Uuid& toastID);
    // The quoted subject of the selected message's conversation (of the message when no row
    // holds it): what the single-selection toasts name.
    std::string selectionSubject(const ListRows& rows) const;
    asio::awaitable<void> refreshFoldersAfterChange(Uuid account);
    // Junk (blocking the senders when asked) or Not Junk (allowing them) for the selection;
    // false when nothing could move (the Screener changes are undone then).
    bool moveSelectionJunkMarked(bool junk, bool decideSenders);
    // Drafts: the defaults' compose format (rich when unknown), a reply or forward, and the
    // attachments a draft carries, held for its window.
    ComposeFormat preferredComposeFormat() const;
    std::optional<ComposeDraft> answerDraft(const OpenMessage& message, bool forward, bool all);
    // A new draft's body (and rich document) for its format and account: `text` as plain text,
    // the account's signature placed as in a plain body.
    void writeNewBody(ComposeDraft& draft, std::string_view text) const;
    static void writeNewBody(ComposeDraft& draft, std::string_view text, const std::optional<std::string>& signature);
    // A new draft filled in from a link's request: recipients, subject, body, threading headers.
    static void fillIn(ComposeDraft& draft, const MailtoRequest& request, const std::optional<std::string>& signature);
    // Every reply's and forward's start: the builder's recipients in address-field form, its
    // subject, body and threading headers, answering the message at `mailbox` and `uid` when given.
    static ComposeDraft answering(const Uuid& account, const ReplyBuilder::Draft& built,
                                  std::optional<std::string> mailbox, std::optional<std::uint32_t> uid);
    void holdAttachments(ComposeDraft& draft, std::vector<OutgoingAttachment> attachments);
    // Archives the conversations through the engine, or says why nothing could be archived.
    void archiveThreads(const ListRows& rows, const std::vector<MessageThread>& threads,
                        const RemovalTitle& title);
    // Routes: the checks before the server is asked, and the local changes after it agreed.
    asio::awaitable<RouteResult> verifyRoute(MessageRoute route, std::shared_ptr<StoreSession> session);
    // The account's session once the route has passed the checks.
    asio::awaitable<std::expected<std::shared_ptr<StoreSession>, RouteActionError>> checkedSession(MessageRoute route);
    asio::awaitable<RouteResult> setRouteFlag(std::string flag, bool on, MessageRoute route);
    void applyRouteFlagLocally(const std::string& flag, bool on, const MessageRoute& route);
    void removeRouteLocally(const MessageRoute& route);
    asio::awaitable<void> refreshInboxIfNeeded(MessageRoute route);
    void publishIdleAccounts();
    void persistPausedAccounts();
    // Changes the folder `ref` names in a copy of its account's list and publishes that list; false
    // when the store has no such folder.
    bool changeMailbox(const MailboxRef& ref, const std::function<void(Mailbox&)>& change);
    // The draft as a message dated `now`; its body parts are the costly part of a big draft, so it
    // is built off the main thread.
    static OutgoingMessage outgoingMessage(const ComposeDraft& draft, const MailAccount& account,
                                           std::vector<OutgoingAttachment> attachments, Date now);

    // Lists: paging, profiles, count and flag refreshes, unified folders.
    struct OlderPrefetch;
    void setLoadingOlder(bool on);
    asio::awaitable<void> loadOlderMessages(MailboxRef ref, std::optional<PageCursor> cursor, TaskHandle task);
    asio::awaitable<void> loadOlderInboxes(std::vector<MailboxRef> pending, TaskHandle task);
    void prefetchOlder(const MailboxRef& ref, const std::shared_ptr<StoreSession>& session, std::uint32_t below);
    std::optional<UnifiedFolder> selectedUnifiedFolder() const;

    MailStoreEnvironment env_;
    std::array<ChangeSignal, static_cast<std::size_t>(StoreGroup::count)> signals_;

    // Published.
    std::vector<MailAccount> accounts_;
    std::map<Uuid, std::vector<Mailbox>> mailboxes_;
    std::optional<MailboxRef> selectedMailbox_;
    SharedMessageList messages_;
    std::optional<std::string> selectedMessageID_;
    std::optional<OpenMessage> openMessage_;
    std::vector<OpenMessage> openThread_;
    std::string searchText_;
    std::vector<SearchTerm> searchTokens_;
    std::optional<std::vector<MessageSummary>> serverResults_;
    bool isSyncing_ = false;
    std::optional<std::string> errorMessage_;
    std::optional<PermanentDeleteRequest> permanentDeleteRequest_;
    StoreRequests requests_;
    StoreBooks books_;
    std::set<Uuid> idleAccounts_;
    std::map<Uuid, PasswordState> passwordStates_;
    std::map<Uuid, SnoozeBook> snoozes_;
    SharedInboxLists inboxLists_;
    bool conversationView_ = true;
    QuickFilter quickFilter_ = QuickFilter::all;
    VIPList vips_;
    bool splitInbox_ = true;
    InboxTab inboxTab_ = InboxTab::primary;
    bool bubbleConversation_ = false;
    std::int64_t undoSeconds_ = 10;

    // Working state.
    std::map<Uuid, std::shared_ptr<StoreSession>> sessions_;
    std::unordered_map<MailboxRef, std::uint32_t> uidValidity_;
    std::set<Uuid> inboxChecks_;    // accounts whose inbox refresh runs
    std::set<Uuid> inboxRechecks_;  // of those, the ones asked to refresh again meanwhile
    std::multiset<Uuid> folderListings_;  // accounts whose folder list is being read, once per read
    // When each account's inbox and folder-list jobs were last queued.
    std::map<Uuid, Date> inboxAskedAt_, foldersAskedAt_;
    std::unordered_map<MailboxRef, std::shared_ptr<StoreWatcher>> watchers_;
    std::set<Uuid> idleUnsupported_;
    std::unordered_set<MailboxRef> idlingRefs_;
    std::set<Uuid> markedDeletedNoteShown_;
    std::map<Uuid, std::vector<MessageSummary>> unifiedSources_;
    // The revision of `messages_` when it last was the merge of the sources (showUnifiedSources(),
    // a page merged in, or a write-back that left it so); cleared when a source changes without that.
    std::optional<std::uint64_t> unifiedMergeRevision_;
    SyncState sync_;

    // Tasks kept so they can be cancelled.
    std::optional<TaskHandle> syncTask_;
    MailboxRef syncTaskRef_;  // the mailbox syncTask_ syncs
    Date syncTaskStartedAt_;
    std::optional<TaskHandle> scheduledSyncTask_;  // the pass of the scheduler's retry job, if one runs
    bool selectedSyncAgain_ = false;  // the watcher saw a change while syncTask_ ran: one more pass after it
    // What kept the selected mailbox's last pass from reading all of it; none after a whole pass.
    std::optional<StoreSession::Error> selectedSyncProblem_;
    std::optional<TaskHandle> bodyTask_;
    std::optional<TaskHandle> readAheadTask_;
    // Loaded entries by message id, oldest first, at most `readAheadKept`.
    std::vector<OpenMessage> readAhead_;
    static constexpr std::size_t readAheadKept = 4;
    std::optional<TaskHandle> pollTask_;
    std::optional<TaskHandle> signatureSaveTask_;
    std::optional<TaskHandle> snoozeTask_;
    std::optional<TaskHandle> searchTask_;
    std::map<std::string, TaskHandle> draftOperations_;

    // Lists: paging, profiles, count and flag refreshes, unified folders.
    std::unordered_set<MailboxRef> olderExhausted_;
    std::optional<TaskHandle> olderTask_;
    std::unordered_map<MailboxRef, std::shared_ptr<OlderPrefetch>> olderPrefetches_;
    std::set<std::string> virtualSourceIDs_;

    // Owned services.
    std::shared_ptr<PasswordCache> passwords_;
    std::shared_ptr<TLSPinStore> tlsPins_;
    std::unique_ptr<AccountStore> accountStore_;
    std::shared_ptr<MailCache> cache_;
    std::shared_ptr<MessageLibrary> library_;
    std::shared_ptr<SnoozeStore> snoozeStore_;
    std::shared_ptr<AccountFileQueue> accountsQueue_;
    std::shared_ptr<void> wakeObserver_;

    // Favourites, To Reply, outbox notices and quitting.
    std::shared_ptr<MailOrganizer> organizer_;
    std::unique_ptr<CodeCenter> codeCenter_;
    std::optional<TriageToast> toast_;
    std::function<void()> toastUndo_;
    std::optional<TaskHandle> toastTask_;
    std::map<Uuid, std::vector<MessageSummary>> sentLists_;
    std::optional<Date> sentListsRead_;
    std::shared_ptr<OutboxStore> outboxStore_;
    asio::any_io_executor outboxQueue_;  // reads and writes of the files the helper writes too, one at a time
    std::shared_ptr<LocalJSONStore<PinBook>> pinStore_;
    std::shared_ptr<LocalJSONStore<MuteBook>> muteStore_;
    // Mail operations: the snooze files' writes; pins and mutes changed before their books loaded.
    std::shared_ptr<SharedBookWriter<SnoozeBook>> snoozeWriter_;
    std::optional<TaskHandle> bookRetryTask_;
    void watchKeptBookChanges();
    void scheduleBookRetry();
    void retryKeptSnoozes();
    void retryKeptFollowUps();
    void retryKeptScreener();
    bool pinsAndMutesLoaded_ = false;
    std::vector<std::function<void(PinBook&)>> earlyPinChanges_;
    std::vector<std::function<void(MuteBook&)>> earlyMuteChanges_;
    // Verification codes: the tidies waiting per message id, and the copied code still due to be
    // cleared with the number of our copies when it was written.
    std::map<std::string, TaskHandle> pendingCodeTidies_;
    std::optional<std::string> copiedCode_;
    std::int64_t codeCopies_ = 0;

    // Queueing and sending outgoing mail.
    std::optional<TaskHandle> outboxTask_;
    std::uint64_t outboxChanges_ = 0;  // the latest outbox change posted to its file
    std::map<Uuid, std::vector<MessageSummary>> sendArchiveTargets_;
    std::map<Uuid, std::vector<OutgoingAttachment>> pendingAttachments_;
    std::shared_ptr<IdentityMemoryStore> identityMemory_;
    // Removals: pending removals with undo.
    std::map<Uuid, PendingRemoval> pendingRemovals_;
    std::unordered_map<std::string, std::size_t> pendingRemovalKeys_;  // key -> removals holding it
    std::uint64_t removalSequence_ = 0;
    // --- Search: the local and the server phase, suggestions, smart lists -------------------
public:
    // One account's share of a server search.
    struct ServerSearchTarget {
        Uuid account;
        std::shared_ptr<StoreSession> session;
        std::vector<std::string> paths;  // at most 4
    };

    // Turns completed operators of the text into tokens, then restarts the search.
    void searchInputChanged();
    // Starts the search that matches the current input, or keeps it when it is already running.
    void restartSearch();
    void rerunActiveSearch();
    // Whether the tokens and the text give any search term.
    bool isSearchActive() const;
    SearchQuery effectiveSearchQuery() const;
    std::vector<MailAccount> accountsInSearchScope(const SearchQuery& query) const;
    static std::set<Uuid> profileAccountIDs(const SearchTerm& term, const std::vector<SearchProfile>& profiles);
    // The list while a search is active: the published results, or the loaded messages filtered
    // until the search task delivers.
    std::vector<MessageSummary> searchResults() const;
    // The conversations the list shows for the search (its rows' visible ones); none without one,
    // or while the list still shows the mailbox the search started from.
    std::optional<std::vector<SharedThread>> searchResultThreads();
    std::string searchDescription() const;
    void addSearchToken(const std::string& text);
    void toggleSearchToken(const std::string& text);
    void setAccountToken(std::optional<SearchTerm> term);
    void setFolderToken(std::optional<SearchTerm> term);
    const std::optional<SearchQuery>& activeSearchQuery() const { return activeSearchQuery_; }
    const std::set<std::string>& serverHitIDs() const { return serverHitIDs_; }
    bool isServerSearching() const { return requests_.isServerSearching; }

    // none: the accounts in scope of the query.
    std::vector<ServerSearchTarget> serverSearchTargets(const SearchQuery& query,
                                                        const std::optional<std::vector<MailAccount>>& accounts);
    // The paths of one target one after the other, each asked for at most `limit` hits; stops
    // before the next path once `task` is cancelled. A path that fails is logged and skipped.
    static asio::awaitable<std::vector<MessageSummary>> searchServerTarget(ServerSearchTarget target, SearchQuery query,
                                                                           int limit, TaskHandle task);
    // Whether the query narrows a server search enough to send it.
    static bool isWorthSearchingServers(const SearchQuery& query);
    // The note of a row made only of server hits.
    std::optional<std::string> serverHitLabel(const std::vector<MessageSummary>& row) const;
    // At most `limit` suggestions for the search text: values for the operator being typed, else
    // the operators of the search language.
    std::vector<SearchSuggestion> searchSuggestions(std::size_t limit) const;

private:
    void setServerSearching(bool on);
    // The server phase of the search task, after the store results were published.
    static asio::awaitable<void> runServerSearch(std::weak_ptr<MailStore> weak, TaskHandle task, SearchQuery query,
                                                 std::vector<MailAccount> accounts);

    std::optional<SearchQuery> activeSearchQuery_;
    std::set<std::string> serverHitIDs_;

    // --- The message list: its state, selection, inputs, settings, drags, library pages, swipes
    // and row actions ----------------------------------------------------------------------------
public:
    const ListUIState& listUI() const { return listUI_; }
    // Changes the list's state in place; observers (requests) hear of it once.
    void changeListUI(const std::function<void(ListUIState&)>& change);
    const std::set<std::string>& bulkSelection() const { return requests_.bulkSelection; }
    // The bulk selection when there is one, else the selected message, else nothing.
    std::set<std::string> selectionIDs() const;
    void clearBulkSelection();
    // The list's selection binding: one message id (or none) selects that message; two or more
    // ids, or one sender-group id, make a bulk selection.
    void updateSelection(const std::set<std::string>& ids);
    // Keyboard range selection, one row down (+1) or up (-1).
    void extendSelection(int step);
    // Publishes "N conversations selected" for assistive technology on the next turn of the main
    // executor when the selection covers two or more conversations.
    void announceSelection();
    // The last announcement and how many were made; the view posts each new one as an alert.
    const std::optional<std::string>& announcement() const { return announcement_; }
    std::uint64_t announcementCount() const { return announcementCount_; }
    // The conversations the selection covers, from the rows as shown: the bulk selection's (a
    // sender group's conversations included), else the selected message's conversation, else
    // the selected message alone.
    std::vector<MessageThread> selectedThreads();
    std::vector<MessageThread> selectedThreads(const ListRows& rows) const;
    bool selectedMessageIsUnread();
    bool isJunkMailboxSelected() const;
    void toggleGroupExpanded(const std::string& groupID);
    void togglePinnedGroupFolded();

    // The list pipeline's inputs and the rows the list shows.
    ListPipeline::BaseKey listBaseKey();
    ListBaseInput listBaseInput();
    ListRowsOptions listRowsOptions();
    std::set<std::string> keptMessageIDs() const;
    // May give the previous base's rows while a large list is recomputed in the background; the
    // messages signal fires once the new rows are ready. While a typed search of a large list
    // waits for the store's results, the rows shown before it stay.
    const ListRows& listRows();
    // The rows as shown, computed now.
    const ListRows& computedRows();
    // The same, held: they stay as they are while an action changes the store (no copy made).
    std::shared_ptr<const ListRows> shownRows();
    // The tab pills' counts: the conversations each tab shows and those of them unread, and
    // every custom tab with an entry.
    std::unordered_map<TabTarget, ListRows::Count> tabTargetCounts();
    bool screenerCorpusNeeded() const;
    bool isUnifiedSnoozedSelected() const;
    // The base shown, kept while the store search of the typed query is on its way (see listRows);
    // nullptr when the base follows the input.
    const ListBase* baseKeptForSearch() const;
    const ListPipeline& listPipeline() const { return *listPipeline_; }
    const ConversationCache& conversationCache() const { return conversationCache_; }

    // List settings and predicates.
    void registerListDefaults();
    std::set<InboxTab> loadGroupBySenderTabs();
    bool isInboxSelected() const;
    bool showsInboxTabs() const;
    std::vector<MessageSummary> currentMessages() const;
    SnoozeIndex snoozeIndex() const;
    bool vipsFirstApplies() const;
    bool selectedMessageIsInJunk() const;

    // Dragging rows onto folders.
    std::string dragPayload(const std::string& rowID) const;
    std::vector<MessageSummary> droppedMessages(const std::vector<std::string>& items);
    // The payload's messages whose bodies the cache holds, each written as a private .eml copy
    // for a drop into another program (at most dragFileLimit of them).
    static constexpr std::size_t dragFileLimit = 50;
    std::vector<std::filesystem::path> dragMessageFiles(const std::string& payload);

    // Library pages, reveal and attachments.
    std::vector<MessageSummary> inMemorySummaries() const;
    asio::awaitable<std::vector<MessageSummary>> loadLibraryPage(LibraryPage page);
    void reveal(const MessageSummary& message);
    void openAttachment(const MessageSummary& message, std::int64_t index);

    // Swipe and row actions.
    void performSwipe(SwipeAction action, const MessageThread& thread);
    void trashConversations(const std::vector<MessageThread>& threads);
    RowActions rowActions(const MessageThread& thread, const MessageSummary& message, bool reduceMotion);
    // Runs a list change inside the view's spring animation; left empty, the change runs at once.
    std::function<void(const SpringAnimation&, const std::function<void()>&)> animateListChange;

    // Neighbouring operations the swipes and row actions call, in their least form.
    // none: the selected conversation.
    void togglePile(PileKind kind, std::optional<MessageThread> conversation = std::nullopt);
    void requestMove(bool copy);

private:
    std::optional<MessageSummary> loadedSummary(const std::string& id) const;
    // The account a loaded message carries as a row of a search the store has not answered yet
    // (searchResults()): the shown mailbox's, for a message of one account's folder without its
    // own; none otherwise.
    std::optional<Uuid> searchRowAccount(const MessageSummary& message) const;
    // Of `ids`, those naming such rows: the loaded message's own id to the id its row carries.
    std::map<std::string, std::string> searchRowIDs(const std::set<std::string>& ids) const;
    // The rows computed on the spot, each list row as the id of its newest message.
    std::vector<std::string> shownRowIDs();
    void archiveConversation(const MessageThread& thread);
    void trashConversation(const MessageThread& thread);

    ListUIState listUI_;
    std::shared_ptr<ListPipeline> listPipeline_;
    // The listed conversations, threaded once per revision of the messages; a search, whose
    // results also follow the clock and the accounts, is threaded on each call instead.
    std::uint64_t messagesRevision_ = 0;
    mutable ConversationCache conversationCache_;
    mutable std::vector<MessageThread> searchThreads_;
    std::vector<MessageThread> searchVisibleThreads_;
    std::optional<std::string> announcement_;
    std::uint64_t announcementCount_ = 0;

    // --- Unsubscribe and thread summaries ----------------------------------------------------
public:
    // How the open message's list can be left; none: the reader shows no Unsubscribe button.
    std::optional<UnsubscribeMethod> unsubscribeMethod(const OpenMessage& message) const;
    // The same from the list headers a summary keeps (the list's row menu).
    std::optional<UnsubscribeMethod> unsubscribeMethod(const MessageSummary& summary) const;
    // Publishes the request for the confirmation sheet (nothing without a method, a sender or a
    // mailbox). A one-click offer stands only on a believed DKIM signature over both list headers
    // (else the list's web page is offered); without the parsed message it is loaded first.
    void requestUnsubscribe(const MessageSummary& summary, std::shared_ptr<const ParsedMessage> parsed);
    // The sheet's confirmation, for every kind of method; acts only on the published request.
    // Takes it by value: callers pass the published one, which this clears first.
    void sendUnsubscribeMail(UnsubscribeRequest request, bool alsoBlock);
    const std::optional<UnsubscribeRequest>& unsubscribeRequest() const { return requests_.unsubscribeRequest; }
    // Starts the summary of an open conversation unless it has one (or is too short); the
    // outcome arrives in summaries(), whose changes the reader group announces.
    void summarizeThread(const std::vector<OpenMessage>& thread);
    const std::map<std::string, ThreadSummaryState>& summaries() const { return summaries_; }
    const std::map<std::string, TaskHandle>& summaryTasks() const { return summaryTasks_; }
    // The AI settings and routing the whole app shares, made from the store's defaults and keyring.
    const std::shared_ptr<AISettings>& aiSettings();

private:
    void showUnsubscribeRequest(const MessageSummary& summary, const ParsedMessage* parsed, UnsubscribeMethod method);
    void unsubscribeOneClick(const std::string& url, const std::string& name);
    void sendUnsubscribeEmail(const UnsubscribeMethod::Mailto& mailto, const Uuid& accountID, const std::string& name);

    std::map<std::string, ThreadSummaryState> summaries_;
    std::map<std::string, TaskHandle> summaryTasks_;
    std::shared_ptr<OnDeviceAI> summarizer_;
    std::shared_ptr<AISettings> aiSettings_;

    // --- Follow-up reminders, templates and trusted domains ---------------------------------
public:
    // Checks the follow-ups against the inbox lists now, reminds of those that came due and plans
    // the next check; an empty book ends the timer.
    void checkFollowUps();
    // Replaces the timer of the next check.
    void scheduleFollowUpCheck();
    // Stops waiting for a reply to that message, with an undo toast.
    void stopFollowUp(const FollowUp& followUp);
    // Applies `change` to the published follow-ups at once and to FollowUps.json as it is then,
    // written only while this process owns the books; the file's book becomes the published one.
    void changeFollowUps(std::function<void(FollowUpBook&)> change);
    const std::optional<TaskHandle>& followUpTask() const { return followUpTask_; }

    // Inserts (in place, by id) or appends a template, and saves the book.
    void saveTemplate(const MailTemplate& mailTemplate);
    void deleteTemplate(const Uuid& id);
    // Changes the published templates and saves them; made again on the loaded book when made
    // before the books are loaded.
    void changeTemplates(std::function<void(std::vector<MailTemplate>&)> change);
    // The domains of the accounts, the VIPs and the allowed senders, without the public mailbox
    // providers' domains.
    std::set<std::string> trustedAddresses() const;
    // The privacy checks of a shown message with the trusted domains, run off the main executor;
    // none when the message has nothing to check.
    asio::awaitable<std::optional<PrivacyShield::Result>> shieldResult(std::shared_ptr<const ParsedMessage> message);

private:
    void announceFollowUps(const std::vector<FollowUp>& due);
    void publishFollowUps(FollowUpBook book);

    std::optional<TaskHandle> followUpTask_;
    std::shared_ptr<LocalJSONStore<FollowUpBook>> followUpStore_;
    std::shared_ptr<LocalJSONStore<std::vector<MailTemplate>>> templateStore_;
    std::shared_ptr<SharedBookWriter<FollowUpBook>> followUpWriter_;
    // --- Triage: the single-key actions, piles, the Screener, tab corrections, inbox lists and the
    // books' start-up load -----------------------------------------------------------------------
public:
    void performTriage(TriageAction action);
    // Takes one entry out of its pile, whether or not it is still there.
    void toggleReplyLater(const PileEntry& entry);
    void openPileEntry(const PileEntry& entry);
    // Change the published book and save it whole; changes made before the books are loaded are
    // made again on the loaded books.
    void changePiles(std::function<void(PileBook&)> change);
    void changeTabOverrides(std::function<void(TabOverrides&)> change);
    // The same for the Screener book, which the helper writes too: what the change did to the
    // published book is done, under the book's file lock, to the file as it is then.
    void changeScreener(const std::function<void(ScreenerBook&)>& change);

    // The Screener the store applies now: built again only once what it is built from changed.
    std::shared_ptr<const Screener> screenerPending() const;
    std::vector<Screener::Pending> screenerWaiting() const;
    std::int64_t blockedCount() const;
    // none: forgets the sender's decision.
    void decideScreener(std::optional<ScreenerDecision> decision, const MailAddress& sender);
    void setScreenerEnabled(bool on);

    // none: resets the correction.
    void setTab(std::optional<InboxTab> tab, const MailAddress& sender, bool wholeDomain);
    // The tab of one conversation's messages, with the corrections, VIPs and promotions senders.
    InboxTab inboxTab(const std::vector<MessageSummary>& messages) const;

    // Stores a fresh inbox list of an account (messages in their undo window stay hidden).
    void setInboxList(const std::vector<MessageSummary>& list, const Uuid& account);
    // Carries the flags and removals of a virtual source's loaded list back into the inbox lists.
    void refreshInboxLists();
    // Fills the list of a selected Screener or Blocked box.
    void rebuildScreenerBox();
    std::vector<std::pair<MailAccount, MessageSummary>> recentUnread(std::size_t limit) const;
    void setColorIndex(std::int64_t index, const Uuid& account);

    // Starts the one task that loads the triage books and preloads the accounts' inboxes.
    void loadTriageBooks(const std::vector<Uuid>& accounts);
    bool triageBooksLoaded() const { return triageBooksLoaded_; }

private:
    void savePiles();
    void saveTabOverrides();
    // Writes the change `apply` makes to the Screener file as it is then.
    void writeScreener(std::function<void(ScreenerBook&)> apply);
    // Takes up the Screener book a change wrote.
    std::function<void(ScreenerBook)> takeUpScreener();

    std::shared_ptr<LocalJSONStore<ScreenerBook>> screenerStore_;
    std::shared_ptr<LocalJSONStore<PileBook>> pileStore_;
    std::shared_ptr<LocalJSONStore<TabOverrides>> tabStore_;
    std::shared_ptr<SharedBookWriter<ScreenerBook>> screenerWriter_;
    bool triageBooksLoaded_ = false;
    std::vector<std::function<void(PileBook&)>> earlyPileChanges_;
    std::vector<std::function<void(TabOverrides&)>> earlyTabChanges_;
    std::vector<std::function<void(ScreenerBook&)>> earlyScreenerChanges_;
    std::vector<std::function<void(std::vector<MailTemplate>&)>> earlyTemplateChanges_;

    // What the cached Screener was built from, by revisions and flags: comparing keys walks no list.
    struct ScreenerKey {
        std::uint64_t inputs = 0;  // the accounts' addresses, the screener book, the VIPs
        std::uint64_t inboxLists = 0;
        bool inboxSelected = false;
        std::uint64_t messages = 0;  // the loaded messages, read only while an inbox is selected
        friend bool operator==(const ScreenerKey&, const ScreenerKey&) = default;
    };
    // Moved on by every change of the accounts, the books and the settings (the VIPs among them).
    std::uint64_t screenerInputsRevision_ = 0;
    mutable ScreenerKey screenerKey_;
    mutable std::shared_ptr<const Screener> screener_;  // none until first asked for
};

}  // namespace corvane

