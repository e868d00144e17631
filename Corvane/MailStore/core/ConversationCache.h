#pragma once
// The conversations of the listed messages, as the mail operations read them, kept between calls:
// threading a large mailbox costs far more than any single operation on it. The list is known by
// a revision the store bumps on every change of its messages; a removal of whole conversations is
// applied by dropping them instead of threading the rest again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "MessageList/MessageThread.h"
#include "MessageList/QuickFilter.h"
#include "MessageList/VIPList.h"

namespace corvane {

class ConversationCache {
public:
    using Threading = std::function<std::vector<MessageThread>()>;

    // The conversations of the list at `revision`, from `thread` when the revision or the
    // conversation setting differs from the cached one. The reference holds until the next call
    // or removal.
    const std::vector<MessageThread>& all(std::uint64_t revision, bool conversations, const Threading& thread);
    // all() through the quick filter, filtered again only when the filter or the VIPs change.
    const std::vector<MessageThread>& visible(std::uint64_t revision, bool conversations, QuickFilter filter,
                                              const VIPList& vips, const Threading& thread);
    // The messages `isRemoved` holds (`count` of them) left the list, taking it from revision `from` to `to`. When
    // the cache holds `from` and every cached conversation lost all of its messages or none, the
    // emptied ones are dropped (the rest thread exactly as before); otherwise the cache is cleared.
    void removed(std::uint64_t from, std::uint64_t to, std::size_t count,
                 const std::function<bool(const MessageSummary&)>& isRemoved);

    // How often the list was threaded, for tests that count the work.
    std::size_t threadings() const { return threadings_; }

    // Which of `threads` lost every message (those `isRemoved` holds, `count` in all), or nullopt
    // when one lost only some.
    template <class Thread, class MessagesOf, class IsRemoved>
    static std::optional<std::vector<bool>> emptied(const std::vector<Thread>& threads, std::size_t count,
                                                     MessagesOf messagesOf, IsRemoved isRemoved);

private:
    struct Filtered {
        QuickFilter filter;
        VIPList vips;
        std::vector<MessageThread> threads;
    };

    std::optional<std::uint64_t> revision_;
    bool conversations_ = false;
    std::vector<MessageThread> all_;
    std::optional<Filtered> filtered_;
    std::size_t threadings_ = 0;
};

template <class Thread, class MessagesOf, class IsRemoved>
std::optional<std::vector<bool>> ConversationCache::emptied(const std::vector<Thread>& threads, std::size_t count,
                                                            MessagesOf messagesOf, IsRemoved isRemoved) {
    std::vector<bool> gone(threads.size(), false);
    std::size_t found = 0;
    for (std::size_t i = 0; i < threads.size() && found < count; ++i) {
        std::size_t hits = 0;
        const auto& messages = messagesOf(threads[i]);
        for (const auto& message : messages)
            if (isRemoved(message)) ++hits;
        if (hits == 0) continue;
        if (hits != messages.size()) return std::nullopt;
        gone[i] = true;
        found += hits;
    }
    return gone;
}

}  // namespace corvane
