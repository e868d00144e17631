/*
 * Builds the mail store from an environment of executors, stores and settings, tears it down, and
 * carries the simple setters of its published state. `create()` is the way in: the constructor
 * reads the settings and makes the file-backed books, and only then are the profiles attached and
 * the store started. A typical setter changes its field first and then signals the field's
 * `StoreGroup`, so observers read the new value; settings setters also write the defaults. Inbox
 * lists feed up to three places, namely the message library, the unified inbox's source and the
 * published lists, and `storeInboxList()` keeps them in step. Folder lists drive the unread total
 * and the dock badge.
 */
#include "MailStore/core/MailStore.h"

#include <asio/post.hpp>
#include <asio/strand.hpp>

#include <utility>

#include "Accounts/AccountStore.h"
#include "Accounts/LocalJSONStore.h"
#include "Accounts/OwnerLock.h"
#include "Accounts/MailCache.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/AccountFileQueue.h"
#include "MailStore/core/CodeCenter.h"
#include "MailStore/core/DraftJournalPort.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/core/SharedBookWriter.h"
#include "MailStore/core/SystemHookup.h"
#include "MailStore/core/TLSPinStore.h"
#include "MessageList/SnoozeStore.h"
#include "MessageList/UnifiedInbox.h"
#include "Platform/Logger.h"
#include "Protocols/TLSPinRegistry.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"
#include "Triage/OutboxStore.h"
#include "Trust/PrivacyReport.h"

namespace corvane {

MailStore::MailStore(MailStoreEnvironment environment) : env_(std::move(environment)) {
    // Fills in the parts the caller may leave out; `defaults` has no fallback and is dereferenced
    // just below, so the caller must supply it. An absent `background` becomes `main`, and this
    // has to happen before the list pipeline, the stores and the strand are handed that executor.
    if (!env_.draftJournal) env_.draftJournal = std::make_shared<DraftJournalPort>();
    if (!env_.system) env_.system = std::make_shared<SystemHookup>();
    if (!env_.profiles) env_.profiles = std::make_shared<ProfileCenter>();
    if (!env_.background) env_.background = env_.main;
    if (!env_.random) env_.random = [] { return 0.5; };

    // Settings mirrors, read once.
    DefaultsDomain& defaults = *env_.defaults;
    conversationView_ = defaults.boolean("conversationView").value_or(true);
    // Two fallbacks meet here: a missing setting and a stored text that names no known filter both
    // end as `all`. The inbox tab below is read the same way and ends as `primary`.
    quickFilter_ = QuickFilter::fromRawValue(defaults.text("quickFilter").value_or("")).value_or(QuickFilter::all);
    vips_ = VIPList(defaults.texts("vipSenders").value_or(std::vector<std::string>{}));
    splitInbox_ = defaults.boolean("splitInbox").value_or(true);
    inboxTab_ = InboxTab::fromRawValue(defaults.text("inboxTab").value_or("")).value_or(InboxTab::primary);
    bubbleConversation_ = defaults.boolean("bubbleConversation").value_or(false);
    undoSeconds_ = defaults.integer("undoSendSeconds").value_or(10);
    listPipeline_ = std::make_shared<ListPipeline>(env_.main, env_.background);
    listUI_.groupedTabs = loadGroupBySenderTabs();
    listUI_.pinnedFolded = defaults.boolean("pinnedGroupFolded").value_or(false);

    passwords_ = std::make_shared<PasswordCache>();
    tlsPins_ = TLSPinStore::create(env_.main, env_.keychain, env_.defaults, TLSPinRegistry::shared());
    auto clock = env_.clock;
    // The lambda holds its own copy of the clock pointer and not `this`, so a copy of it does not
    // depend on the store's lifetime.
    snoozeClock = [clock] { return clock->now(); };

    const auto& support = env_.supportDirectory;
    accountsQueue_ = std::make_shared<AccountFileQueue>(env_.background, support);
    accountStore_ = std::make_unique<AccountStore>(support);
    cache_ = MailCache::create(support / "Cache", env_.background);
    library_ = MessageLibrary::create(support / "Cache", env_.background, {}, [clock] { return clock->now(); });
    snoozeStore_ = std::make_shared<SnoozeStore>(support / "Snoozes", env_.background);
    pinStore_ = std::make_shared<LocalJSONStore<PinBook>>(support / "Pins.json", env_.background);
    muteStore_ = std::make_shared<LocalJSONStore<MuteBook>>(support / "Mutes.json", env_.background);
    // The lock must exist before the next line, which dereferences it for the outbox store. A lock
    // passed in by the environment is used as it is.
    if (!env_.ownerLock) env_.ownerLock = std::make_shared<OwnerLock>(support / "Outbox" / "owner.lock");
    outboxStore_ = std::make_shared<OutboxStore>(support / "Outbox" / "outbox.json", *env_.ownerLock, env_.background);
    // One strand over the background executor is shared by the snooze, follow-up and Screener
    // writers. Work posted to it never overlaps, even when several threads run that executor; a
    // writer given a strand of its own would lose that order towards the others.
    outboxQueue_ = asio::make_strand(env_.background);
    snoozeWriter_ = std::make_shared<SharedBookWriter<SnoozeBook>>(outboxQueue_, env_.main);
    followUpStore_ = std::make_shared<LocalJSONStore<FollowUpBook>>(
        support / (std::string(FollowUpBook::bookName) + ".json"), env_.background);
    followUpWriter_ = std::make_shared<SharedBookWriter<FollowUpBook>>(outboxQueue_, env_.main);
    templateStore_ = std::make_shared<LocalJSONStore<std::vector<MailTemplate>>>(support / "Templates.json", env_.background);
    // Triage books.
    screenerStore_ = std::make_shared<LocalJSONStore<ScreenerBook>>(
        support / (std::string(ScreenerBook::bookName) + ".json"), env_.background);
    pileStore_ = std::make_shared<LocalJSONStore<PileBook>>(support / (std::string(PileBook::bookName) + ".json"),
                                                            env_.background);
    tabStore_ = std::make_shared<LocalJSONStore<TabOverrides>>(
        support / (std::string(TabOverrides::bookName) + ".json"), env_.background);
    screenerWriter_ = std::make_shared<SharedBookWriter<ScreenerBook>>(outboxQueue_, env_.main);
}

MailStore::~MailStore() {
    // The list holds pointers to optional handles, three of them inside `sync_`, so a task that
    // was never started is skipped and no handle is copied.
    for (auto* task : {&syncTask_, &bodyTask_, &pollTask_, &signatureSaveTask_, &snoozeTask_, &searchTask_,
                       &sync_.unifiedSyncWaiter, &sync_.housekeepingTask, &sync_.notificationFlushTask,
                       &toastTask_, &followUpTask_, &bookRetryTask_})
        if (*task) (**task)->cancel();
    // Connections end with the store; nothing waits for them.
    for (const auto& [ref, watcher] : watchers_) watcher->stop();
    dropAllSessions();
}

std::shared_ptr<MailStore> MailStore::create(MailStoreEnvironment environment) {
    // The constructor is private, which `std::make_shared` can't reach, hence the plain `new`. The
    // steps that pass the store on wait until this pointer owns it, because `shared_from_this()`
    // and `weak_from_this()` give nothing usable inside the constructor.
    std::shared_ptr<MailStore> store(new MailStore(std::move(environment)));
    store->env_.profiles->attach(store);
    ProfileCenter::startLoading(store->env_.profiles, store->env_.supportDirectory / "Profiles.json", store->env_.main,
                                store->env_.background, store->env_.clock);
    store->watchKeptBookChanges();
    store->start();
    return store;
}

// The values for `conversationView`, `splitInbox`, `undoSendSeconds` and `bubbleConversation`
// match the constructor's `value_or` fallbacks. Change both together, or a store whose defaults
// were never registered starts with other settings than the app.
void MailStore::registerDefaults(DefaultsDomain& defaults) {
    defaults.registerDefaults({
        {"conversationView", true},
        {"notificationsEnabled", true},
        {"dockBadgeEnabled", true},
        {"splitInbox", true},
        {"undoSendSeconds", std::int64_t{10}},
        {"bubbleConversation", false},
        {"showMenuBarExtra", true},
        {"threadSummaries", true},
        {"followUpNotifications", true},
        {"widgetHideSubjects", false},
        {"spotlightIndexing", false},
        {"backgroundHelperEnabled", false},
    });
}

void MailStore::writeDefault(std::string_view key, const DefaultsDomain::Value& value) {
    // Writes report no failure to the store; the domain logs its own.
    (void)env_.defaults->set(key, value);
}

// --- Settings mirrors ----------------------------------------------------------------------------

void MailStore::setConversationView(bool on) {
    conversationView_ = on;
    notify(StoreGroup::settings);
    // The start applies the stored choice: writing it back would cost every start a synced write.
    if (env_.defaults->boolean("conversationView") != on) writeDefault("conversationView", on);
    // Runs even when the value is unchanged, so setting the same mode again still opens the
    // selected message anew in that mode.
    openSelectedMessage();
}

void MailStore::setQuickFilter(QuickFilter filter) {
    const QuickFilter previous = quickFilter_;
    quickFilter_ = filter;
    notify(StoreGroup::settings);
    // Observers are signalled on each call, but the defaults are written only on a real change.
    // `setInboxTab()` does the same, while `setSplitInbox()`, `setBubbleConversation()` and
    // `setUndoSeconds()` write each time.
    if (filter != previous) writeDefault("quickFilter", std::string(filter.rawValue()));
}

void MailStore::setSplitInbox(bool on) {
    splitInbox_ = on;
    notify(StoreGroup::settings);
    writeDefault("splitInbox", on);
}

void MailStore::setInboxTab(InboxTab tab) {
    const InboxTab previous = inboxTab_;
    inboxTab_ = tab;
    notify(StoreGroup::settings);
    if (tab != previous) writeDefault("inboxTab", std::string(tab.rawValue()));
}

void MailStore::setBubbleConversation(bool on) {
    bubbleConversation_ = on;
    notify(StoreGroup::settings);
    writeDefault("bubbleConversation", on);
}

void MailStore::setUndoSeconds(std::int64_t seconds) {
    undoSeconds_ = seconds;
    notify(StoreGroup::settings);
    writeDefault("undoSendSeconds", seconds);
}

void MailStore::setVIP(const std::string& address, bool isVIP) {
    // The edit is made on a copy and compared with the current list, so adding an address that is
    // already there, or removing one that isn't, neither signals nor writes.
    VIPList updated = vips_;
    if (isVIP)
        updated.insert(address);
    else
        updated.remove(address);
    if (updated == vips_) return;
    vips_ = std::move(updated);
    notify(StoreGroup::settings);
    writeDefault("vipSenders", vips_.sortedEmails());
}

// --- Plain published setters ---------------------------------------------------------------------

void MailStore::setErrorMessage(std::optional<std::string> text) {
    errorMessage_ = std::move(text);
    notify(StoreGroup::banner);
}

void MailStore::setPermanentDeleteRequest(std::optional<PermanentDeleteRequest> request) {
    permanentDeleteRequest_ = std::move(request);
    notify(StoreGroup::requests);
}

// The signal follows whether or not `change` altered anything. Several edits made in one call
// reach observers as a single signal, after the last of them.
void MailStore::changeRequests(const std::function<void(StoreRequests&)>& change) {
    change(requests_);
    notify(StoreGroup::requests);
}

void MailStore::changeBooks(const std::function<void(StoreBooks&)>& change) {
    change(books_);
    notify(StoreGroup::books);
}

void MailStore::setMessages(std::vector<MessageSummary> messages) {
    // `replace()` hands back the previous list, which is kept until observers have been signalled
    // and only then let go.
    auto old = messages_.replace(std::move(messages));
    notify(StoreGroup::messages);
    freeLater(std::move(old));
}

// Takes the list by value, so a list of 1999 summaries is simply destroyed on return, while one of
// 2000 is moved into an empty handler and destroyed with it on the background executor.
void MailStore::freeLater(std::vector<MessageSummary> old) {
    // Freeing a large mailbox's summaries takes long, and nothing waits for it.
    if (old.size() >= 2000) asio::post(env_.background, [old = std::move(old)] {});
}

void MailStore::setServerResults(std::optional<std::vector<MessageSummary>> results) {
    serverResults_ = std::move(results);
    // Going through `notify()` also moves `messagesRevision_`, as for the loaded messages, so
    // conversations cached for the earlier state are not taken for current ones.
    notify(StoreGroup::messages);
}

void MailStore::setIsSyncing(bool on) {
    if (isSyncing_ == on) return;
    isSyncing_ = on;
    notify(StoreGroup::activity);
}

void MailStore::setMailboxes(const Uuid& account, std::vector<Mailbox> list) {
    mailboxes_[account] = std::move(list);
    notify(StoreGroup::mailboxes);
    // Has to follow the assignment, since the badge is counted from `mailboxes_`.
    updateDockBadge();
}

void MailStore::setInboxLists(const Uuid& account, std::vector<MessageSummary> list) {
    if (const auto known = inboxLists_.find(account); known != inboxLists_.end() && known->second == list) return;
    // After the swap `list` holds the account's previous summaries, which `freeLater()` disposes
    // of below. `edit()` is reached only for a list that differs, so an equal one leaves the
    // stored lists untouched.
    std::swap(inboxLists_.edit()[account], list);
    // Signals without moving `messagesRevision_`: the loaded messages are the same, so their
    // threaded conversations stay valid.
    publishMessages();
    freeLater(std::move(list));
}

bool MailStore::storeInboxList(const Uuid& account, std::vector<MessageSummary> list,
                               const std::set<std::string>* changed) {
    // Passes a copy, because the list is still needed below. This and the library write come
    // before the equality test, so both happen even when the published inbox list already matches
    // and the result is false.
    if (unifiedSources_.contains(account)) setUnifiedSource(account, list);
    const MailboxRef inbox{account, inboxPath(account)};
    // UIDs mean something only together with their mailbox's UIDVALIDITY, so nothing goes to the
    // library while that is unknown. With `changed`, only the named messages are written.
    if (const auto validity = uidValidity_.find(inbox); validity != uidValidity_.end())
        library_->storeMessages(changed ? changedOnly(list, account, *changed) : list, validity->second, account, inbox.path);
    if (const auto known = inboxLists_.find(account); known != inboxLists_.end() && known->second == list) return false;
    std::swap(inboxLists_.edit()[account], list);
    freeLater(std::move(list));
    return true;
}

void MailStore::setUnifiedSource(const Uuid& account, std::vector<MessageSummary> list) {
    unifiedSources_[account] = std::move(list);
    // The shown list may no longer be the merge of the sources. With the revision cleared, later
    // code can't mistake it for that merge and edit it in place.
    unifiedMergeRevision_.reset();
}

// --- Unread total and badge ----------------------------------------------------------------------

std::int64_t MailStore::totalUnread() const {
    // Only accounts in `accounts_` are asked for, so a folder list kept under any other id adds
    // nothing to the total.
    std::vector<Uuid> ids;
    ids.reserve(accounts_.size());
    for (const auto& account : accounts_) ids.push_back(account.id);
    return UnifiedInbox::unreadCount(mailboxes_, ids);
}

void MailStore::updateDockBadge() {
    SystemHookup& system = *env_.system;
    if (!system.hasApplication()) return;
    if (!env_.defaults->boolean("dockBadgeEnabled").value_or(true)) {
        // Clears the badge instead of just returning, so a number set earlier doesn't stay once
        // the setting is off.
        system.setBadge(std::nullopt);
        return;
    }
    const std::int64_t total = totalUnread();
    // A total of 3 shows "3"; a total of 0 removes the badge and doesn't show "0".
    system.setBadge(total >= 1 ? std::optional<std::string>(std::to_string(total)) : std::nullopt);
}

}  // namespace corvane
