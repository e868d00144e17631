// The listed conversations, kept between the operations that read them.
#include "MailStore/core/ConversationCache.h"

namespace corvane {

namespace {

const std::vector<MessageSummary>& messagesOf(const MessageThread& thread) { return thread.messages; }

// Drops the threads marked gone, keeping the others in order.
void dropGone(std::vector<MessageThread>& threads, const std::vector<bool>& gone) {
    std::size_t at = 0;
    std::erase_if(threads, [&](const MessageThread&) { return gone[at++]; });
}

}  // namespace

const std::vector<MessageThread>& ConversationCache::all(std::uint64_t revision, bool conversations,
                                                         const Threading& thread) {
    if (revision_ == revision && conversations_ == conversations) return all_;
    all_ = thread();
    ++threadings_;
    revision_ = revision;
    conversations_ = conversations;
    filtered_.reset();
    return all_;
}

const std::vector<MessageThread>& ConversationCache::visible(std::uint64_t revision, bool conversations,
                                                             QuickFilter filter, const VIPList& vips,
                                                             const Threading& thread) {
    const auto& threads = all(revision, conversations, thread);
    // Every conversation shows under `all`: no copy.
    if (filter == QuickFilter::all) return threads;
    if (!filtered_ || filtered_->filter != filter || filtered_->vips != vips)
        filtered_ = Filtered{filter, vips, filter.apply(threads, vips)};
    return filtered_->threads;
}

void ConversationCache::removed(std::uint64_t from, std::uint64_t to, std::size_t count,
                                const std::function<bool(const MessageSummary&)>& isRemoved) {
    if (revision_ != from) {
        revision_.reset();
        return;
    }
    const auto gone = emptied(all_, count, messagesOf, isRemoved);
    if (!gone) {
        revision_.reset();
        filtered_.reset();
        return;
    }
    if (filtered_) {
        // A quick filter keeps whole conversations: those it shows drop the same way.
        const auto shownGone = emptied(filtered_->threads, count, messagesOf, isRemoved);
        if (!shownGone) {
            filtered_.reset();
        } else {
            dropGone(filtered_->threads, *shownGone);
        }
    }
    dropGone(all_, *gone);
    revision_ = to;
}

}  // namespace corvane
