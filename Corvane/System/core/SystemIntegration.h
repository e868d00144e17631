#pragma once
// Keeps what lives outside the app in line with the store: the widget snapshot file the widgets
// program draws from, and the records desktop search answers from. Changes of the store and of the
// settings are gathered until 500 ms pass without one; then each feed refreshes, but no more often
// than its own interval (the widgets every 30 s, search every 60 s), and content equal to what was
// last handed on is not handed on again. Lives on the store's main executor; only the file write
// runs on the store's background executor.
#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MailStore/core/StoreTask.h"
#include "Surfaces/InboxCandidate.h"
#include "Surfaces/ReloadThrottle.h"
#include "Surfaces/SpotlightRecord.h"
#include "Surfaces/WidgetSnapshot.h"

namespace corvane {

class MailStore;
struct MailAccount;
class SearchIndex;

class SystemIntegration : public std::enable_shared_from_this<SystemIntegration> {
public:
    using SnapshotWriter =
        std::function<std::expected<void, std::string>(const WidgetSnapshot&, const std::filesystem::path& container)>;

    struct Options {
        // The folder shared with the widgets program; empty: WidgetSnapshotFile's default.
        std::filesystem::path container;
        // Where the search records go; none: the search feed only keeps its list.
        std::shared_ptr<SearchIndex> index;
        // Runs on the background executor; empty: WidgetSnapshotFile::write.
        SnapshotWriter writeSnapshot;
    };

    static constexpr std::chrono::milliseconds settleTime{500};
    static constexpr double widgetInterval = 30;
    static constexpr double searchInterval = 60;
    static constexpr std::size_t widgetItemLimit = 6;
    static constexpr std::size_t searchRecordLimit = 500;

    static std::shared_ptr<SystemIntegration> create(Options options);
    ~SystemIntegration();
    SystemIntegration(const SystemIntegration&) = delete;
    SystemIntegration& operator=(const SystemIntegration&) = delete;

    // Follows the store from now on; the first refresh of both feeds comes once things settle.
    // Does nothing when a store was given before.
    void start(MailStore& store);
    // The app's settings changed (any key): refreshes like a change of the store.
    void defaultsChanged();

    // What was last handed to the writer and to the index.
    const std::optional<WidgetSnapshot>& lastSnapshot() const { return lastSnapshot_; }
    const std::vector<SpotlightRecord>& lastIndexed() const { return lastIndexed_; }

    // The newest messages of the accounts' inbox lists (newest first, accounts in order on equal
    // dates) with their smart tab and screener verdict: as many as hold the search's records and
    // the widget's conversations.
    static std::vector<InboxCandidate> inboxCandidates(const MailStore& store);
    // The widget's line for the account: its name (else its address), colour and inbox unread count.
    static WidgetSnapshot::Account widgetAccount(const MailAccount& account, const MailStore& store);

private:
    explicit SystemIntegration(Options options);
    void changed();
    void scheduleRefresh();
    void schedule(std::optional<TaskHandle>& slot, const ReloadThrottle& throttle, void (SystemIntegration::*refresh)());
    void refreshWidgets();
    void refreshSpotlight();
    bool subjectsHidden() const;

    Options options_;
    std::weak_ptr<MailStore> store_;
    std::vector<std::pair<int, std::size_t>> subscriptions_;  // store group, token

    // Changes wait until none came for settleTime.
    std::optional<TaskHandle> settleTask_;
    std::chrono::steady_clock::time_point lastChange_{};

    ReloadThrottle widgetThrottle_{widgetInterval};
    std::optional<TaskHandle> widgetTask_;
    std::optional<WidgetSnapshot> lastSnapshot_;
    ReloadThrottle spotlightThrottle_{searchInterval};
    std::optional<TaskHandle> spotlightTask_;
    std::vector<SpotlightRecord> lastIndexed_;
    // The classification since the last change, shared by both feeds.
    std::optional<std::vector<InboxCandidate>> candidates_;
    const std::vector<InboxCandidate>& currentCandidates(const MailStore& store);
    bool searchWasOn_ = false;  // the search setting as last seen, to clear at once on switching off
};

}  // namespace corvane
