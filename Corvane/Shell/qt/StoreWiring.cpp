/*
 * Builds the store together with what it reports to and what the app runs at launch and quit.
 * Notice clicks leave the store as link text and go through the router, the badge goes to
 * showUnread, and the delegate gets hooks that reach back into the store and housekeeping. These
 * callbacks hold `this` and read the members when called, so showUnread and saveComposeWindows can
 * be set after construction.
 */
#include "Shell/qt/StoreWiring.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include <QApplication>

#include "Platform/DefaultsDomain.h"
#include "Shell/core/HelperLoginItem.h"
#include "Shell/core/TemporaryAttachments.h"
#include "Surfaces/CorvaneLink.h"
#include "System/core/DesktopSearchIndex.h"

namespace corvane {

StoreWiring::StoreWiring(QApplication& application, const std::shared_ptr<DefaultsDomain>& defaults,
                         std::shared_ptr<OwnerLock> ownerLock, const std::filesystem::path& executable,
                         std::function<bool()> noticesServed)
    : router([&application](
                 std::function<void()> work) { QMetaObject::invokeMethod(&application, std::move(work), Qt::QueuedConnection); },
             [this](std::function<void()> work) { linkReader.start(std::move(work)); }),
      searchIndex(std::make_shared<DesktopSearchIndex>()),
      store(&application, {.defaults = defaults,
                           .ownerLock = std::move(ownerLock),
                           .onBadge = [this](std::optional<std::string> label) {
                               // A label "12" gives 12; no label gives 0.
                               showUnread(label ? std::atoi(label->c_str()) : 0);
                           },
                           .noticesServed = std::move(noticesServed),
                           .searchIndex = searchIndex,
                           .onNoticeClicked = [&application, this](const std::optional<std::string>& link) {
                               // No link, or one that doesn't parse, leads to the inbox. The
                               // submit is queued on the application's thread, so the click
                               // returns before the router acts.
                               auto target = link ? CorvaneLink::fromString(*link) : std::nullopt;
                               QMetaObject::invokeMethod(
                                   &application,
                                   [this, target = target.value_or(CorvaneLink::inbox())] { router.submit(target); },
                                   Qt::QueuedConnection);
                           }}),
      housekeeping(store),
      delegate(router, launchAndQuitHooks(defaults, executable)) {
    linkReader.setMaxThreadCount(1);
}

CorvaneAppDelegate::Hooks StoreWiring::launchAndQuitHooks(const std::shared_ptr<DefaultsDomain>& defaults,
                                                          const std::filesystem::path& executable) {
    CorvaneAppDelegate::Hooks hooks;
    hooks.clearTemporaryAttachments = [](bool now) { TemporaryAttachments::clear(now); };
    hooks.saveOpenDrafts = [this] {
        if (saveComposeWindows) saveComposeWindows();
    };
    hooks.draftJournalQuitting = [this] { store.setDraftJournalQuitting(); };
    hooks.flushDraftJournal = [this] { store.flushDraftJournal(); };
    // The helper's path is worked out now and `defaults` is shared, so the hook doesn't depend on
    // the constructor's references when it runs later.
    hooks.didFinishLaunching.push_back([defaults, helper = HelperLoginItem::helperExecutable(executable)] {
        HelperLoginItem::reconcile(*defaults, helper);
    });
    hooks.didFinishLaunching.push_back([this] { housekeeping.start(); });
    // The store is looked for at quit, not at launch: without one the empty function means nothing
    // to wait for, otherwise the store is handed `done`.
    hooks.quitPreparation = [this]() -> CorvaneAppDelegate::QuitPreparation {
        if (!store.exists()) return {};
        return [this](std::function<void()> done) { store.finishBeforeQuit(std::move(done)); };
    };
    return hooks;
}

}  // namespace corvane
