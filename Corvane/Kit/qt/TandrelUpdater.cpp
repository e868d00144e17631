/*
 * Runs update checks as coroutines on a context owned by the updater and publishes their progress
 * through `stateChanged`. `start` must find a ready set-up before anything else works; it then
 * builds the clients and the check and arms the timer. Both the person's command and the timer go
 * through `run`, which lets one check out at a time, and `checkOnce` hands its outcome to
 * `finish`, which frees the updater for the next. The defaults hold the last check's time and the
 * automatic setting.
 */
#include "Kit/qt/TandrelUpdater.h"

#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <QLocale>

#include "Kit/core/UpdateCheck.h"
#include "Kit/core/TandrelUpdateFeed.h"
#include "Kit/qt/QtMainContext.h"
#include "Platform/CurlHTTPClient.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"
#include "Support/Text.h"

namespace corvane {

namespace {

const Logger& log() {
    static const Logger logger("updater");
    return logger;
}

constexpr std::int64_t day = 24 * 60 * 60;

}  // namespace

TandrelUpdater::TandrelUpdater(Environment environment, QObject* parent) : QObject(parent), environment_(std::move(environment)) {
    schedule_.setSingleShot(true);
    connect(&schedule_, &QTimer::timeout, this, [this] {
        checkInBackground();
        scheduleAutomaticChecks();
    });
    // With no stored time `lastCheck_` stays invalid, which reads as "never" and gives the
    // shortest wait.
    if (environment_.defaults) {
        if (const auto seconds = environment_.defaults->integer(lastCheckKey))
            lastCheck_ = QDateTime::fromSecsSinceEpoch(*seconds);
    }
}

// The flag is cleared first, so a coroutine that resumes from here on finds it false and leaves
// the members alone.
TandrelUpdater::~TandrelUpdater() {
    *alive_ = false;
    if (context_) context_->close();
}

void TandrelUpdater::start(const std::optional<std::string>& feedURL) {
    if (check_) return;
    const UpdaterSetup setup = TandrelUpdateFeed::resolve(environment_.info, feedURL);
    if (const auto* disabled = setup.ifDisabled()) {
        disabledReason_ = disabled->reason;
        log().info("Auto-updates disabled: " + disabled->reason);
        Q_EMIT stateChanged();
        return;
    }
    const std::string* key = BundleInfo::text(environment_.info, BundleInfo::publicKeyKey);
    const std::string* build = BundleInfo::text(environment_.info, BundleInfo::buildKey);
    const std::string* shortVersion = BundleInfo::text(environment_.info, BundleInfo::shortVersionKey);
    context_ = std::make_unique<QtMainContext>(this);
    // The check is handed both clients, so they are made first. It is also declared after them, so
    // it is destroyed before them.
    feeds_ = std::make_unique<CurlHTTPClient>(UpdateCheck::feedClientOptions(environment_.caFile));
    archives_ = std::make_unique<CurlHTTPClient>(UpdateCheck::archiveClientOptions(environment_.caFile));
    check_ = std::make_unique<UpdateCheck>(
        *feeds_, *archives_,
        UpdateCheck::Options{setup.ifReady()->feedURL, *TandrelUpdateFeed::publicKey(*key),
                             build ? *build : (shortVersion ? *shortVersion : std::string("1.0")), environment_.downloads});
    // Must be set before scheduling: `automaticallyChecksForUpdates()` is false until then, and no
    // timer would be armed.
    running_ = true;
    disabledReason_.reset();
    Q_EMIT stateChanged();
    scheduleAutomaticChecks();
}

// A setting that was never stored counts as on; without defaults, or before a successful start,
// the answer is off.
bool TandrelUpdater::automaticallyChecksForUpdates() const {
    if (!running_ || !environment_.defaults) return false;
    return environment_.defaults->boolean(automaticChecksKey).value_or(true);
}

void TandrelUpdater::setAutomaticallyChecksForUpdates(bool on) {
    if (!running_ || !environment_.defaults || on == automaticallyChecksForUpdates()) return;
    Q_EMIT automaticallyChecksForUpdatesChanged();
    if (auto written = environment_.defaults->set(automaticChecksKey, on); !written)
        log().error("The automatic-check setting was not saved: " + written.error());
    // The schedule follows the setting as read back from the defaults, not `on` itself.
    scheduleAutomaticChecks();
}

// The version is trimmed for display, so " 1.2 " gives "Update Available (1.2)…".
std::optional<std::string> TandrelUpdater::updateAvailableTitle(const std::optional<std::string>& pending) {
    if (!pending) return std::nullopt;
    const std::string_view version = text::trimWhitespaceAndNewlines(*pending);
    if (version.empty()) return std::string("Update Available…");
    return "Update Available (" + std::string(version) + ")…";
}

QString TandrelUpdater::updateRowText() const {
    if (!pending_) return {};
    return tr("Version %1 is available").arg(QString::fromStdString(*pending_));
}

QString TandrelUpdater::lastCheckedText() const {
    if (!lastCheck_.isValid()) return QStringLiteral("Last checked: never");
    return QStringLiteral("Last checked: ") + QLocale().toString(lastCheck_.toLocalTime(), QLocale::ShortFormat);
}

void TandrelUpdater::checkForUpdates() {
    if (!check_) return;
    // While a check is out, the command still passes if a version is pending: the app comes to the
    // front, but `run` starts no second check.
    if (!canCheckForUpdates() && !pending_) return;
    environment_.activate();
    run(true);
}

void TandrelUpdater::checkInBackground() {
    if (canCheckForUpdates()) run(false);
}

void TandrelUpdater::run(bool userInitiated) {
    if (busy_) return;
    // Stays set until `finish`, so a path through `checkOnce` that returns with the updater alive
    // has to call it, or no further check can start.
    busy_ = true;
    status_ = tr("Checking for updates…");
    Q_EMIT stateChanged();
    // The coroutine takes its own share of the flag by value, so it can still read it after the
    // updater is gone.
    asio::co_spawn(context_->get_executor(), checkOnce(alive_, userInitiated), asio::detached);
}

// The updater may go away while a transfer is out: `alive` says whether it is still there after
// every wait.
asio::awaitable<void> TandrelUpdater::checkOnce(std::shared_ptr<bool> alive, bool userInitiated) {
    auto found = co_await check_->find();
    if (!*alive) co_return;
    // A failed check counts as well: its time is recorded before the result is looked at.
    noteCheck();
    // The result has two layers: the outer one is empty on failure and carries the error, the
    // inner one is empty when there is nothing to offer.
    if (!found) {
        // Passing `pending_` back keeps a version found earlier on offer when this check fails.
        finish(pending_, QString::fromStdString(found.error()));
        co_return;
    }
    if (!*found) {
        finish(std::nullopt, tr("Corvane is up to date."));
        co_return;
    }
    const Appcast::Item item = **found;
    const QString version = QString::fromStdString(item.displayVersion);
    if (!userInitiated) {
        finish(item.displayVersion, tr("Version %1 is available.").arg(version));
        co_return;
    }
    // The person is looking at it now: no reminder is pending any more.
    pending_.reset();
    status_ = tr("Downloading Corvane %1…").arg(version);
    Q_EMIT stateChanged();
    auto saved = co_await check_->download(item);
    if (!*alive) co_return;
    if (saved)
        finish(std::nullopt, tr("Corvane %1 was saved to %2.").arg(version, QString::fromStdString(saved->string())));
    else
        finish(std::nullopt, QString::fromStdString(saved.error()));
}

// `pending` is taken by value because a caller may pass `pending_` itself. The fields are all set
// before the signal, so a listener sees the new status together with `busy_` already off.
void TandrelUpdater::finish(std::optional<std::string> pending, QString status) {
    pending_ = std::move(pending);
    status_ = std::move(status);
    busy_ = false;
    Q_EMIT stateChanged();
}

void TandrelUpdater::noteCheck() {
    lastCheck_ = QDateTime::currentDateTimeUtc();
    if (environment_.defaults) environment_.defaults->set(lastCheckKey, std::int64_t(lastCheck_.toSecsSinceEpoch()));
    // Sent while `busy_` is still on, so the new time shows even during a download that follows.
    Q_EMIT stateChanged();
}

void TandrelUpdater::scheduleAutomaticChecks() {
    // Stopping first means that switching the setting off also cancels a timer already armed.
    schedule_.stop();
    if (!automaticallyChecksForUpdates()) return;
    // A day after the last check, and not sooner than a minute after start.
    std::int64_t wait = 60;
    // Checked an hour ago: 86400 - 3600 leaves 82800 seconds. Checked two days ago: the difference
    // is negative, so the 60 stand.
    if (lastCheck_.isValid())
        wait = std::max<std::int64_t>(wait, lastCheck_.toSecsSinceEpoch() + day - QDateTime::currentSecsSinceEpoch());
    schedule_.start(std::chrono::seconds(wait));
}

}  // namespace corvane
