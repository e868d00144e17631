#include "Shell/qt/AppStore.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include <QString>
#include <QUrl>

#include "Kit/qt/StartedPrograms.h"
#include "Kit/qt/QtClipboard.h"
#include "Kit/qt/QtMainContext.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/AppEnvironment.h"
#include "MailStore/core/MailNotifier.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "Kit/core/AppLockController.h"
#include "Kit/core/PrivateNoticeCenter.h"
#include "Kit/qt/AppLockObject.h"
#include "List/core/ListMotion.h"
#include "Platform/DBusNotificationCenter.h"
#include "Shell/core/AppSystemHookup.h"
#include "Reading/qt/AttachmentPreviewModel.h"
#include "Shell/qt/TestClockFile.h"
#include "Writing/core/DraftJournalStore.h"

namespace corvane {

struct AppStore::Parts {
    explicit Parts(QObject* receiver) : main(receiver) {}
    QtMainContext main;
    asio::thread_pool background{2};
    std::shared_ptr<DraftJournalStore> journal;
    std::shared_ptr<MailStore> store;
    std::shared_ptr<DBusNotificationCenter> notices;
#ifdef CORVANE_TEST_HOOKS
    std::unique_ptr<TestClockFile> testClock;
#endif
};

AppStore::AppStore(QObject* receiver, Options options)
    : parts_(std::make_unique<Parts>(receiver)), options_(std::move(options)) {}

AppStore::~AppStore() {
    object_.reset();
    parts_->store.reset();
    // The quit preparation has waited for the writes; what is left (a connection's read, a retry's
    // timer) is abandoned. The threads end after the job they are running.
    parts_->background.stop();
    parts_->background.join();
    // The main context drops its work while the pool can still take what that clean-up posts; the
    // pool's own clean-up then finds the main context closed.
    parts_->main.close();
}

StoreObject& AppStore::object() {
    if (object_) return *object_;
    AppEnvironmentOptions options;
    options.defaults = options_.defaults;
    auto environment = appEnvironment(parts_->main.get_executor(), parts_->background.get_executor(), options);
    environment.ownerLock = options_.ownerLock;
#ifdef CORVANE_TEST_HOOKS
    parts_->testClock = TestClockFile::fromEnvironment();
    if (parts_->testClock) environment.clock = parts_->testClock->clock();
#endif
    auto system = std::make_shared<AppSystemHookup>();
    // Notices pass the app lock's privacy rules on their way to the desktop.
    // The notices shown are kept for the login session (the runtime folder), so that a button on a
    // notice of an earlier run still acts.
    const auto runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
    const std::filesystem::path noticeState =
        runtime.empty() ? std::filesystem::path() : std::filesystem::path(runtime) / "app.tandrel.corvane" / "notices";
    parts_->notices =
        std::make_shared<DBusNotificationCenter>("Corvane", noticeState.empty() ? noticeState : noticeState / "shown");
    auto notices = std::make_shared<PrivateNoticeCenter>(
        parts_->notices,
        []() -> PrivateNoticeCenter::LockState {
            auto* lock = AppLockObject::shared();
            if (!lock) return {};
            return {lock->controller().settings(), lock->controller().isLocked()};
        });
    // A click on a notice (and, while the lock is closed, any of its buttons) comes to the app.
    if (options_.onNoticeClicked) notices->setActivationHandler(options_.onNoticeClicked);
    system->notifier =
        std::make_shared<MailNotifier>(notices, noticeState.empty() ? noticeState : noticeState / "routes.json");
    // Notice actions arrive on the notice service's thread; the store acts on its own.
    system->notifier->setActionHandler(
        [main = environment.main, clock = environment.clock](const std::string& action, const MessageRoute& route) {
            asio::post(main, [main, clock, action, route] {
                asio::co_spawn(main, MailStore::handleNotificationAction(clock, action, route, std::nullopt),
                               asio::detached);
            });
        });
    system->notifier->setReplyHandler([main = environment.main, clock = environment.clock](const MessageRoute& route,
                                                                                         const std::string& text) {
        asio::post(main, [main, clock, route, text] {
            asio::co_spawn(main, MailStore::handleNotificationAction(clock, "REPLY", route, text), asio::detached);
        });
    });
    system->onBadge = options_.onBadge;
    system->onOpenURL = [](const std::string& url) {
        StartedPrograms::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    };
    system->onPreviewAttachments = [](const std::vector<MailAttachment>& attachments, std::size_t position,
                                      const std::string& key) {
        AttachmentPreviewModel::shared().show(attachments, position, key);
    };
    if (options_.noticesServed) system->noticesServed = options_.noticesServed;
    system->searchIndex = options_.searchIndex;
    environment.system = system;
    environment.clipboard = std::make_shared<QtClipboard>();
    parts_->journal = std::make_shared<DraftJournalStore>(
        DraftJournalStore::defaultDirectory(environment.supportDirectory), environment.background, environment.clock);
    environment.draftJournal = parts_->journal;
    parts_->store = MailStore::create(std::move(environment));
    // The store's list changes inside a spring (a row's archive or trash) run inside the list's.
    parts_->store->animateListChange = ListMotion::spring;
#ifdef CORVANE_TEST_HOOKS
    // The outbox's runner sleeps in monotonic time: after a move it looks again at what is due.
    if (parts_->testClock)
        parts_->testClock->onMove([weak = std::weak_ptr<MailStore>(parts_->store)] {
            if (const auto store = weak.lock()) {
                store->restartOutboxTask();
                // Snoozes whose time the move passed come back now, not at the next wake-up.
                store->wakeDueSnoozes();
                store->scheduleSnoozeWake();
                // Quiet times the move passed end now.
                store->profileCenter().clockMoved();
            }
        });
#endif
    object_ = std::make_unique<StoreObject>(parts_->store);
    return *object_;
}

std::shared_ptr<DraftJournalStore> AppStore::journal() const { return parts_->journal; }

void AppStore::takeNoticeAction(const std::string& caller, std::uint32_t noticeID, const std::string& action) {
    (void)object();
    parts_->notices->takeAction(caller, noticeID, action);
}

void AppStore::setDraftJournalQuitting() {
    if (parts_->journal) parts_->journal->setQuitting();
}

void AppStore::flushDraftJournal() {
    if (parts_->journal) parts_->journal->flush();
}

void AppStore::finishBeforeQuit(std::function<void()> done) {
    if (!parts_->store) return done();
    parts_->store->prepareForQuit(std::move(done));
}

}  // namespace corvane
