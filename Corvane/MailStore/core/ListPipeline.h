#pragma once
// The message list's two stages, memoised for the store: the base stage (threading, tabs, the
// Screener, snoozes and mutes over the whole mailbox) runs again only when its key changes, and
// an older page or a removal is merged into it where that gives the same; the rows stage only
// when the base's generation or the options change. A large list whose mailbox, conversation
// setting and search emptiness stay the same may be recomputed on the background executor while
// the previous base keeps showing.
#include <asio/any_io_executor.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "Accounts/MailAccount.h"
#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"
#include "Accounts/SnoozeBook.h"
#include "MessageList/MuteBook.h"
#include "MessageList/VIPList.h"
#include "MessageRows/ListBase.h"
#include "MessageRows/ListBaseInput.h"
#include "MessageRows/ListProjection.h"
#include "MessageRows/ListRows.h"
#include "MessageRows/ListRowsOptions.h"
#include "Organize/CustomTab.h"
#include "Organize/TabTarget.h"
#include "Store/SearchQuery.h"
#include "Support/Uuid.h"
#include "Triage/ScreenerBook.h"
#include "Triage/TabOverrides.h"
#include "Triage/TriageSenders.h"

namespace corvane {

class ListPipeline : public std::enable_shared_from_this<ListPipeline> {
public:
    using InboxLists = std::map<Uuid, std::vector<MessageSummary>>;
    // Everything the base stage depends on; the base is recomputed exactly when this changes.
    struct BaseKey {
        // The listed messages and server results, by the store's revision of them (it moves on
        // every change, so comparing keys never walks the list), and how many messages there are.
        std::uint64_t messagesRevision = 0;
        std::size_t messageCount = 0;
        SearchQuery search;
        std::optional<MailboxRef> mailbox;
        bool unified = false;
        bool inboxView = false;
        bool conversations = false;
        std::map<Uuid, SnoozeBook> snoozes;
        ScreenerBook screenerBook;
        std::vector<MailAccount> accounts;
        // The inbox lists (the Screener's further mail) by the store's revision of them; 0 while
        // the Screener doesn't use them.
        std::uint64_t inboxListsRevision = 0;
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
    // `onReady` runs on the main executor once the new base is stored. With `rowsAhead`, the
    // rows for those options are computed in the background too and stored with the base, so a
    // request with the same options finds them.
    const ListBase& base(const BaseKey& key, bool deferring, const std::function<ListBaseInput()>& makeInput,
                         std::function<void()> onReady,
                         std::optional<ListRowsOptions> rowsAhead = std::nullopt);
    // Whole conversations left the list: the list went from revision `from` to the one of `key`,
    // the inbox lists from revision `inboxFrom` to the one of `key` by losing only messages
    // `isRemoved` holds, and nothing else changed. When the cached base is that of `from` and
    // each of its conversations lost every message `isRemoved` holds (`count` in all) or none,
    // the emptied ones are dropped from it and it becomes the base of `key`; the rest would
    // thread and sort as before. Otherwise (also while the Screener, which learns from every
    // listed message, is in use) nothing changes and the next base() recomputes. Returns whether
    // the base was kept. While the Screener is in use the base is kept only when `listed` (the
    // listed messages after the removal) and `inboxLists` (the inbox lists after it) show that it
    // learns the same from what is left: every removed message older than screening has a sender
    // with older mail still listed, and (in conversations, which hold every listed reply of a
    // message) none was hidden from the list. The rows shown for the old base lose the emptied
    // conversations the same way.
    bool removed(std::uint64_t from, std::uint64_t inboxFrom, BaseKey key, std::size_t count,
                 const std::function<bool(const MessageSummary&)>& isRemoved,
                 std::span<const MessageSummary> listed = {}, const InboxLists& inboxLists = {});
    // An older page was appended to the list: it went from revision `from` to the one of `key`
    // by gaining messages at its end, and nothing else changed. When the cached base is that of
    // `from`, only the page is judged, threaded and classified (with the listed conversations it
    // threads with) and merged into it, and the result becomes the base of `key`; it is what
    // base() would compute. Otherwise (also when the page lets the Screener, which learns from
    // every listed message, through mail it kept out) nothing changes and the next base()
    // recomputes. Returns whether the base was kept. The rows shown for the old base take the
    // page the same way, where that gives what rows() would. In the unified inbox the list is the
    // merge of the accounts' lists and `unifiedPage` the positions in it of the page's messages.
    bool appended(std::uint64_t from, BaseKey key, const std::function<ListBaseInput()>& makeInput,
                  std::span<const std::uint32_t> unifiedPage = {});
    // Messages changed in their \Seen and \Flagged flags alone: the list went from revision
    // `from` to the one of `key`, the inbox lists (the Screener's further mail, which reads no
    // flags) from `inboxFrom`, and nothing else changed. `flagsOf` gives the new flags of a
    // changed listed message (nullptr for the others). When the cached base is that of `from`,
    // the conversations holding changed messages take their new flags and the result becomes
    // the base of `key`: a read or a star doesn't thread and classify the whole list again.
    // Otherwise nothing changes and the next base() recomputes. Returns whether the base was kept.
    bool reflagged(std::uint64_t from, std::uint64_t inboxFrom, BaseKey key,
                   const std::function<const FlagList*(const MessageSummary&)>& flagsOf);
    // The cached rows when the generation and the options are unchanged (or only the kept
    // messages changed, and none of them moves a conversation), else computed now.
    const ListRows& rows(const ListBase& base, const ListRowsOptions& options);

    // The rows last returned by rows(), to hold on to without copying them; they never change.
    std::shared_ptr<const ListRows> sharedRows() const { return rowsValue_; }
    const std::optional<BaseKey>& key() const { return key_; }
    // The base of key(), whatever was asked since.
    const ListBase& cachedBase() const { return base_; }
    std::int64_t generation() const { return generation_; }
    bool computing() const { return computing_; }
    // How often the base stage ran, for tests that count the work.
    std::size_t computations() const { return computations_; }
    // How many conversations the rows stage placed, for tests that count the work.
    std::size_t placements() const { return placements_; }

private:
    // Lists of this many conversations are let go of on the background executor.
    static constexpr std::size_t releaseThreshold = 2000;
    void store(BaseKey key, ListBase base);
    // Whether `key` is the cached base's key but for the list's revision and count, and for the
    // inbox lists' revision where it moved on from `inboxFrom`. Leaves `key` as it was.
    bool differsInRevisionsOnly(BaseKey& key, std::uint64_t inboxFrom) const;
    template <class Value>
    void release(Value old);
    // Whether the Screener, learning from the list without the conversations `gone` of the
    // cached base (`count` messages), lets every remaining message through as before.
    bool screenerLearnsTheSame(const BaseKey& key, const std::vector<bool>& gone, std::size_t count,
                               std::span<const MessageSummary> listed, const InboxLists& inboxLists) const;

    asio::any_io_executor main_;
    asio::any_io_executor background_;
    std::optional<BaseKey> key_;
    ListBase base_;
    // The clock the base's snoozes were judged by.
    Date baseNow_{};
    // What appended() knows of the base's conversations, for the base of `indexGeneration_`.
    ListProjection::ThreadIndex index_;
    std::int64_t indexGeneration_ = -1;
    // The senders appended() judged, for the pages after; of the mailbox of `sendersMailbox_`.
    TriageSenders senders_;
    std::optional<MailboxRef> sendersMailbox_;
    std::int64_t generation_ = 0;
    bool computing_ = false;
    // Moves on with every base asked for, at once or in the background: a background result is
    // stored only when no later base was asked for meanwhile.
    std::uint64_t baseRequests_ = 0;
    std::size_t computations_ = 0;
    std::size_t placements_ = 0;
    std::optional<RowsKey> rowsKey_;
    // Shared with whoever shows them (sharedRows); a patch made while they are held copies first.
    std::shared_ptr<ListRows> rowsValue_ = std::make_shared<ListRows>();
    ListRows& editRows();
};

}  // namespace corvane
