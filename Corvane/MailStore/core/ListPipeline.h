#pragma once
// The message list's two stages, memoised for the store: the base stage (threading, tabs, the
// Screener, snoozes and mutes over the whole mailbox) runs again only when its key changes; the
// rows stage only when the base's generation or the options change. A large list whose mailbox,
// conversation setting and search emptiness stay the same may be recomputed on the background
// executor while the previous base keeps showing.
#include <asio/any_io_executor.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Accounts/MailAccount.h"
#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"
#include "Accounts/SnoozeBook.h"
#include "MessageList/MuteBook.h"
#include "MessageList/VIPList.h"
#include "MessageRows/ListBase.h"
#include "MessageRows/ListBaseInput.h"
#include "MessageRows/ListRows.h"
#include "MessageRows/ListRowsOptions.h"
#include "Organize/CustomTab.h"
#include "Organize/TabTarget.h"
#include "Store/SearchQuery.h"
#include "Support/Uuid.h"
#include "Triage/ScreenerBook.h"
#include "Triage/TabOverrides.h"

namespace corvane {

class ListPipeline : public std::enable_shared_from_this<ListPipeline> {
public:
    // Everything the base stage depends on; the base is recomputed exactly when this changes.
    struct BaseKey {
        std::vector<MessageSummary> messages;
        std::optional<std::vector<MessageSummary>> serverResults;
        SearchQuery search;
        std::optional<MailboxRef> mailbox;
        bool unified = false;
        bool inboxView = false;
        bool conversations = false;
        std::map<Uuid, SnoozeBook> snoozes;
        ScreenerBook screenerBook;
        std::vector<MailAccount> accounts;
        std::map<Uuid, std::vector<MessageSummary>> inboxLists;
        VIPList vips;
        TabOverrides tabOverrides;
        MuteBook mutes;
        std::vector<CustomTab> customTabs;
        std::map<std::string, TabTarget> tabAssignments;

        friend bool operator==(const BaseKey&, const BaseKey&) = default;
    };
    struct RowsKey {
        std::int64_t generation = 0;
        ListRowsOptions options;
        friend bool operator==(const RowsKey&, const RowsKey&) = default;
    };

    // The smallest list that may be recomputed in the background.
    static constexpr std::size_t deferralThreshold = 400;

    // `main` is where results are stored and the completion runs; `background` computes deferred
    // bases.
    ListPipeline(asio::any_io_executor main, asio::any_io_executor background);

    // The cached base when the key is unchanged, else computed now from `makeInput()`.
    const ListBase& base(const BaseKey& key, const std::function<ListBaseInput()>& makeInput);
    // As above, but when `deferring` is allowed and the change is one of a large list that keeps
    // its mailbox, conversation setting and search emptiness, the base is computed in the
    // background (one computation at a time) and the previous one is returned meanwhile;
    // `onReady` runs on the main executor once the new base is stored.
    const ListBase& base(const BaseKey& key, bool deferring, const std::function<ListBaseInput()>& makeInput,
                         std::function<void()> onReady);
    // The cached rows when the generation and the options are unchanged, else computed now.
    const ListRows& rows(const ListBase& base, const ListRowsOptions& options);

    const std::optional<BaseKey>& key() const { return key_; }
    std::int64_t generation() const { return generation_; }
    bool computing() const { return computing_; }

private:
    void store(BaseKey key, ListBase base);

    asio::any_io_executor main_;
    asio::any_io_executor background_;
    std::optional<BaseKey> key_;
    ListBase base_;
    std::int64_t generation_ = 0;
    bool computing_ = false;
    std::optional<RowsKey> rowsKey_;
    ListRows rowsValue_;
};

}  // namespace corvane
