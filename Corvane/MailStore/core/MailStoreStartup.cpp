// Start-up of the store: everything slow is handed to tasks, so the window can draw an empty store
// that fills in as they finish.
#include <asio/co_spawn.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <cstdlib>
#include <unordered_map>

#include "Accounts/AccountStore.h"
#include "Accounts/MailCache.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SystemHookup.h"
#include "MessageList/SnoozeStore.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"
#include "Platform/SecureFileSystem.h"
#include "Support/AtomicFile.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

// Brings the store up in one synchronous pass through start(), while two tasks on the main
// executor read the cached folder lists and the snooze books, sending folder upkeep and file
// checks to the background executor first. The tasks hold the store weakly while they wait and end
// quietly if it is gone. What they read only fills gaps: a folder list or book the store gained in
// the meantime wins over the one from disk. Accounts are loaded before all of this because the
// tasks are given their ids.
std::weak_ptr<MailStore>& sharedReference();

// A folder as people write it: the home folder as "~".
std::string shownFolder(const std::filesystem::path& folder) {
    const char* home = std::getenv("HOME");
    const std::string text = folder.lexically_normal().string();
    // Without an absolute home path there is nothing to shorten against.
    if (home == nullptr || home[0] != '/') return text;
    // Normalizing keeps a trailing slash, so "/home/me/" would match neither test below until the
    // slash is cut. The size check keeps a home of "/" from becoming empty.
    std::string prefix = std::filesystem::path(home).lexically_normal().string();
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    if (text == prefix) return "~";
    // The added slash keeps siblings apart: with home "/home/me", "/home/me/Mail" prints as
    // "~/Mail" while "/home/media" prints in full.
    if (text.starts_with(prefix + "/")) return "~" + text.substr(prefix.size());
    return text;
}

}  // namespace

void MailStore::start() {
    registerDefaults(*env_.defaults);
    setConversationView(env_.defaults->boolean("conversationView").value_or(true));
    checkAccountFile();
    accounts_ = accountStore_->load();
    notify(StoreGroup::accounts);
    // The empty entry matters: cacheStartupTask fills only accounts that have an entry, and only
    // while it is still empty.
    for (const auto& account : accounts_) setMailboxes(account.id, {});
    // Filled before the scheduler starts, so paused accounts are known from its first turn. Texts
    // that don't parse as ids are skipped.
    for (const auto& text : env_.defaults->texts("pausedAccounts").value_or(std::vector<std::string>{}))
        if (const auto id = Uuid::parse(text)) sync_.pausedAccounts.insert(*id);
    startScheduler();

    std::vector<Uuid> ids;
    for (const auto& account : accounts_) ids.push_back(account.id);
    loadPasswordStates(ids);
    cacheStartupTask(ids);
    snoozeStartupTask(ids);
    // From here on shared() finds the store, including for code that runs during the system
    // integration below.
    sharedReference() = weak_from_this();

    env_.system->startSystemIntegration(*this);
    loadTriageBooks(ids);
    loadPinsAndMutes();
    // Read now, not at the first reply: a reply built before the file is read would miss it.
    identityMemory();
    std::weak_ptr<MailStore> weak = weak_from_this();
    env_.system->setOpenHandler([weak](Uuid account, std::string path, std::uint32_t uid) {
        if (auto self = weak.lock()) self->showMessage(account, path, uid);
    });
    if (!accounts_.empty()) requestNotificationPermission();
    startPolling();
    startWatchers();
    updateDockBadge();

    if (env_.observeSleep) {
        auto main = env_.main;
        auto clock = env_.clock;
        // The notice is posted to the main executor, so the store is locked and changed there,
        // whichever thread reports the sleep.
        wakeObserver_ = env_.observeSleep([weak, main, clock](bool goingToSleep) {
            asio::post(main, [weak, clock, goingToSleep] {
                auto self = weak.lock();
                if (!self) return;
                if (goingToSleep)
                    self->sync_.wentToSleepAt = clock->now();
                else
                    self->handleWake();
            });
        });
    }
    startNetworkMonitor();
}

void MailStore::requestNotificationPermission() {
    SystemHookup& system = *env_.system;
    if (!env_.defaults->boolean("notificationsEnabled").value_or(true) || system.authorizationRequested) return;
    // Set before the answer arrives, so a second call doesn't ask again, even if the first request
    // fails.
    system.authorizationRequested = true;
    system.requestNotificationPermission([](std::optional<std::string> error, bool granted) {
        if (error)
            Logger("notifications").error("Corvane: notification authorization failed: " + *error);
        else if (!granted)
            Logger("notifications").info("Corvane: notifications not allowed");
    });
}

void MailStore::checkAccountFile() {
    // Only the problem is used from this load; start() fills accounts_ with a separate load right
    // after.
    const auto load = accountStore_->loadChecked(env_.clock->now());
    if (auto problem = load.problem()) reportFileRecovery("account list", problem->backup, problem->text);
}

void MailStore::reportFileRecovery(const std::string& label, const std::optional<std::filesystem::path>& backup,
                                   const std::string& note) {
    std::string notice = "Corvane couldn't fully read your " + label + ". " + note;
    // With the support folder at "/home/me/data/Corvane", the text ends "in the Corvane folder in
    // ~/data."
    if (backup)
        notice += " A copy was kept as \u201C" + backup->filename().string() + "\u201D in the " +
                  env_.supportDirectory.filename().string() + " folder in " +
                  shownFolder(env_.supportDirectory.parent_path()) + ".";
    else
        notice += " The file was left untouched.";
    // Added after a blank line to a message already showing, so an earlier report isn't lost.
    setErrorMessage(errorMessage_ && !errorMessage_->empty() ? *errorMessage_ + "\n\n" + notice : notice);
}

void MailStore::cacheStartupTask(std::vector<Uuid> ids) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto cache = cache_;
    auto background = env_.background;
    // The folders of everything saved atomically: the support folder (books, accounts, the
    // cache, snoozes, the outbox) and the settings file's.
    std::vector<std::filesystem::path> saved{env_.supportDirectory};
    if (env_.defaults) saved.push_back(env_.defaults->fileURL().parent_path());
    // Works on copies of the paths and the time because it runs on the background executor, away
    // from the store.
    auto prepare = [support = env_.supportDirectory, saved,
                    now = env_.clock->now()]() -> asio::awaitable<void> {
        // Failures here are ignored: later writes report their own.
        (void)SecureFileSystem::createPrivateDirectory(support);
        (void)SecureFileSystem::createPrivateDirectory(support / "Cache");
        SecureFileSystem::restrictTree(support / "Cache");
        // A save killed before its rename (a crash, a kill, a power cut) leaves its temporary file
        // for good; one still being written, by the helper say, is younger than the sweep's age.
        for (const auto& folder : saved) (void)AtomicFile::removeStaleTemporaries(folder, now);
        // Makes the lambda a coroutine; nothing else in its body would.
        co_return;
    };
    StoreTask::spawn(env_.main, [weak, cache, prepare, background, ids](TaskHandle) -> asio::awaitable<void> {
        auto prepared = asio::co_spawn(background, prepare, asio::use_awaitable);
        // Awaited before the first cache read, so the folders are created and restricted by then.
        co_await std::move(prepared);

        std::vector<std::pair<Uuid, std::vector<Mailbox>>> cached;
        for (const auto& id : ids) {
            auto read = cache->loadMailboxesAsync(id);
            auto list = co_await std::move(read);
            // A cache that can't be read counts as an empty list, and the account simply waits for
            // its folders.
            cached.emplace_back(id, list.value_or(std::vector<Mailbox>{}));
        }
        auto self = weak.lock();
        if (!self) co_return;
        for (auto& [id, list] : cached) {
            const auto entry = self->mailboxes_.find(id);
            // An account without an entry is skipped, and so is one whose list was filled while
            // the cache was being read, since that list is newer.
            if (entry != self->mailboxes_.end() && entry->second.empty()) self->setMailboxes(id, std::move(list));
        }
        // Done after the lists are in place, and only if no mailbox was selected in the meantime.
        if (!self->selectedMailbox_ && !self->accounts_.empty()) self->setSelectedMailbox(self->homeMailbox());
    });
}

void MailStore::snoozeStartupTask(std::vector<Uuid> ids) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto snoozeStore = snoozeStore_;
    auto background = env_.background;
    StoreTask::spawn(env_.main, [weak, snoozeStore, support = env_.supportDirectory, background,
                                 ids](TaskHandle) -> asio::awaitable<void> {
        auto check = [support, ids]() -> asio::awaitable<void> {
            checkSnoozeFiles(support, ids);
            co_return;
        };
        auto checked = asio::co_spawn(background, std::move(check), asio::use_awaitable);
        // The check has to finish before the books are loaded from the same files.
        co_await std::move(checked);
        auto load = snoozeStore->loadAllAsync(ids);
        auto books = co_await std::move(load);
        auto self = weak.lock();
        if (!self) co_return;
        bool added = false;
        for (const auto& id : ids) {
            const auto book = books.find(id);
            // A book already held, say from a snooze made while the files were loading, is kept
            // over the loaded one.
            if (book == books.end() || self->snoozes_.contains(id)) continue;
            self->snoozes_.emplace(id, book->second);
            added = true;
        }
        if (added) self->notify(StoreGroup::snoozes);
        // Run at once, so snoozes that came due while the program was closed don't wait for the
        // timer.
        self->wakeDueSnoozes();
        self->scheduleSnoozeWake();
    });
}

namespace {

// Created on first use and weak, so it never keeps the store alive; shared() gives null before
// start() and after the store is destroyed.
std::weak_ptr<MailStore>& sharedReference() {
    static std::weak_ptr<MailStore> store;
    return store;
}

}  // namespace

std::shared_ptr<MailStore> MailStore::shared() { return sharedReference().lock(); }

}  // namespace corvane
