#include "Shell/qt/CorvaneAppDelegate.h"

#include <atomic>
#include <utility>

#include "Shell/core/SystemRouter.h"
#include "Shell/qt/StdStrings.h"
#include "Surfaces/CorvaneLink.h"

namespace corvane {

namespace {
std::atomic<bool> quitting{false};
}  // namespace

CorvaneAppDelegate::CorvaneAppDelegate(SystemRouter& router, Hooks hooks, QObject* parent)
    : QObject(parent), router_(router), hooks_(std::move(hooks)) {
    quitTimer_.setSingleShot(true);
    connect(&quitTimer_, &QTimer::timeout, this, &CorvaneAppDelegate::finishQuit);
}

bool CorvaneAppDelegate::appIsQuitting() { return quitting.load(); }

void CorvaneAppDelegate::applicationWillFinishLaunching() {
    if (hooks_.clearTemporaryAttachments) hooks_.clearTemporaryAttachments(false);
    for (const auto& step : hooks_.willFinishLaunching) step();
}

void CorvaneAppDelegate::applicationDidFinishLaunching() {
    for (const auto& step : hooks_.didFinishLaunching) step();
}

void CorvaneAppDelegate::openURLs(const QStringList& urls) {
    // The list shares its strings: handing it to the reading thread copies nothing.
    router_.openFrom([urls] { return stdStrings(urls); });
}

bool CorvaneAppDelegate::continueUserActivity(const QString& activityType, const QVariantMap& userInfo) {
    if (activityType != QLatin1String(searchResultActivity)) return false;
    const auto value = userInfo.value(QLatin1String(searchResultIdentifierKey));
    if (value.typeId() != QMetaType::QString) return false;
    auto link = CorvaneLink::fromString(value.toString().toStdString());
    if (!link) return false;
    router_.submit(*link);
    return true;
}

CorvaneAppDelegate::TerminateReply CorvaneAppDelegate::applicationShouldTerminate(std::function<void()> reply) {
    quitting = true;
    // The journal first hears of the quit, so a window's last save keeps its copy for the next
    // start; the saves come before the flush, so an edit still in an editor's pause is written too.
    hooks_.draftJournalQuitting();
    hooks_.saveOpenDrafts();
    hooks_.flushDraftJournal();
    auto preparation = hooks_.quitPreparation();
    if (!preparation) return TerminateReply::terminateNow;

    // A second request while waiting joins the first.
    pendingReplies_.push_back(std::move(reply));
    if (pendingReplies_.size() > 1) return TerminateReply::terminateLater;
    quitTimer_.start(hooks_.quitWait);
    // The preparation may report from any thread; the reply always comes from the main loop.
    QMetaObject::invokeMethod(
        this,
        [this, preparation = std::move(preparation)] {
            preparation([this] { QMetaObject::invokeMethod(this, [this] { finishQuit(); }, Qt::QueuedConnection); });
        },
        Qt::QueuedConnection);
    return TerminateReply::terminateLater;
}

void CorvaneAppDelegate::finishQuit() {
    quitTimer_.stop();
    for (auto& reply : std::exchange(pendingReplies_, {})) reply();
}

void CorvaneAppDelegate::applicationWillTerminate() {
    if (hooks_.clearTemporaryAttachments) hooks_.clearTemporaryAttachments(true);
}

}  // namespace corvane
