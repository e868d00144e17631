#pragma once
// The kit's updates library (TandrelUpdates) is this object; the build's feed address
// (FeedURLDelegate's feedURLString) is set when it is made.
// The updater as the menus and the settings see it: whether updates run in this build (and why
// not), the last check, a newer version a scheduled check found, and the person's two commands:
// check now, and check automatically. A check the person asks for fetches the feed and, when a
// higher signed version is there, saves its archive to the downloads folder; a scheduled check
// only notes the version, which the menu and the settings then offer.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <asio/awaitable.hpp>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include "Kit/core/BundleInfo.h"

namespace corvane {

class DefaultsDomain;
class UpdateCheck;
class QtMainContext;
class CurlHTTPClient;

class TandrelUpdater : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY stateChanged)
    Q_PROPERTY(QDateTime lastUpdateCheckDate READ lastUpdateCheckDate NOTIFY stateChanged)
    Q_PROPERTY(QString pendingUpdateVersion READ pendingUpdateVersionText NOTIFY stateChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY stateChanged)
    Q_PROPERTY(bool hasDisabledReason READ hasDisabledReason NOTIFY stateChanged)
    Q_PROPERTY(QString disabledReason READ disabledReasonText NOTIFY stateChanged)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates WRITE
                   setAutomaticallyChecksForUpdates NOTIFY automaticallyChecksForUpdatesChanged)
    Q_PROPERTY(QString updateAvailableTitle READ updateAvailableTitleText NOTIFY stateChanged)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY stateChanged)
    Q_PROPERTY(QString updateRowText READ updateRowText NOTIFY stateChanged)
    Q_PROPERTY(QString lastCheckedText READ lastCheckedText NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
public:
    static constexpr const char* notStartedReason = "Updater not started.";
    static constexpr const char* unavailableNotice = "Updates aren't available in this build.";
    static constexpr std::string_view automaticChecksKey = "corvane.updates.automaticChecks";
    static constexpr std::string_view lastCheckKey = "corvane.updates.lastCheck";

    struct Environment {
        std::shared_ptr<DefaultsDomain> defaults;
        BundleInfo::Dictionary info = BundleInfo::main();
        std::filesystem::path downloads;
        // Brings the app to the front before a check the person asked for.
        std::function<void()> activate = [] {};
        // Only tests against a local server with a throwaway CA set it.
        std::string caFile;
    };

    explicit TandrelUpdater(Environment environment, QObject* parent = nullptr);
    ~TandrelUpdater() override;

    // Resolves the set-up (an explicit feed wins over SUFeedURL) and starts when it is ready.
    // Once started, later calls change nothing; after a disabled set-up a later call resolves
    // again.
    void start(const std::optional<std::string>& feedURL);

    bool canCheckForUpdates() const { return running_ && !busy_; }
    QDateTime lastUpdateCheckDate() const { return lastCheck_; }
    const std::optional<std::string>& pendingUpdateVersion() const { return pending_; }
    bool isRunning() const { return running_; }
    const std::optional<std::string>& disabledReason() const { return disabledReason_; }
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);
    // "Update Available (1.2)…" while a version is pending, "Update Available…" for a blank one.
    std::optional<std::string> updateAvailableTitle() const { return updateAvailableTitle(pending_); }
    static std::optional<std::string> updateAvailableTitle(const std::optional<std::string>& pendingVersion);
    bool updateAvailable() const { return pending_.has_value(); }
    QString updateRowText() const;
    QString lastCheckedText() const;
    // What the last check ended with, for the settings: up to date, saved where, or why it failed.
    QString statusText() const { return status_; }

    // The check the person asks for (menu, settings, the tray's panel).
    Q_INVOKABLE void checkForUpdates();
    // The settings row's "Update…": `onOpen` is the caller's, then the same as checkForUpdates().
    Q_INVOKABLE void openPendingUpdate() { checkForUpdates(); }
    // A scheduled check: a higher version only becomes pending.
    void checkInBackground();

Q_SIGNALS:
    void stateChanged();
    void automaticallyChecksForUpdatesChanged();

private:
    QString pendingUpdateVersionText() const { return pending_ ? QString::fromStdString(*pending_) : QString(); }
    bool hasDisabledReason() const { return disabledReason_.has_value(); }
    QString disabledReasonText() const {
        return disabledReason_ ? QString::fromStdString(*disabledReason_) : QString();
    }
    QString updateAvailableTitleText() const {
        const auto title = updateAvailableTitle();
        return title ? QString::fromStdString(*title) : QString();
    }
    void run(bool userInitiated);
    asio::awaitable<void> checkOnce(std::shared_ptr<bool> alive, bool userInitiated);
    void finish(std::optional<std::string> pending, QString status);
    void noteCheck();
    void scheduleAutomaticChecks();

    Environment environment_;
    bool running_ = false;
    bool busy_ = false;
    std::optional<std::string> disabledReason_ = std::string(notStartedReason);
    std::optional<std::string> pending_;
    QDateTime lastCheck_;
    QString status_;
    std::unique_ptr<QtMainContext> context_;
    std::unique_ptr<CurlHTTPClient> feeds_;
    std::unique_ptr<CurlHTTPClient> archives_;
    std::unique_ptr<UpdateCheck> check_;
    QTimer schedule_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace corvane
