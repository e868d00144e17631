#pragma once
// The facts of a list's conversations that the rows stage reads on every option change, taken once
// by the base stage into a few flat arrays: a list of 100,000 messages does not fit the caches,
// and the rows stage then reads 24 bytes per message instead of the summaries. Whatever the
// digest cannot settle alone (a pin or kept message it points at) the rows stage checks on the
// messages themselves.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "MessageRows/SenderGroup.h"

namespace corvane {

struct ListDigest {
    static constexpr std::uint32_t noSender = UINT32_MAX;

    struct Thread {
        SharedThread thread;  // the conversation described, held so that its address stays its own
        std::uint32_t firstMessage = 0;         // into `messages`
        std::uint32_t messageCount = 0;
        std::uint32_t latestSender = noSender;  // the newest message's first sender, into `senders`
        bool unread = false;                    // a message without \Seen
        bool flagged = false;
        bool attachments = false;
    };

    struct Message {
        // The hash of the books' Message-ID key (SnoozeBook::keyFor); 0 without one.
        std::size_t keyHash = 0;
        std::uint32_t uid = 0;
        std::uint32_t firstSender = 0;  // into `senderIDs`
        std::uint32_t senderCount = 0;  // the From addresses that normalise
    };

    std::vector<Thread> threads;
    std::vector<Message> messages;
    std::vector<std::uint32_t> senderIDs;  // into `senders`
    std::vector<std::string> senders;      // normalised addresses, each once
    // `senders` by the hash of the address (open addressing, at most half full): an entry is an
    // index into `senders`, noSender where none is. Flat, so a builder going on from the digest
    // copies it instead of indexing every sender again.
    std::vector<std::uint32_t> senderSlots;

    static ListDigest of(const std::vector<SharedThread>& threads);

    // of() a conversation at a time.
    class Builder;

    // Describes exactly these conversations (the same objects, in order).
    bool describes(const std::vector<SharedThread>& list) const;

    // The hash keyHash holds for a stored key.
    static std::size_t hashOfKey(std::string_view key);
};

// of() a conversation at a time, for a caller that describes each while its messages are at
// hand. The conversations must outlive the builder.
class ListDigest::Builder {
public:
    // Room for this many conversations and messages.
    Builder(std::size_t threads, std::size_t messages);
    // Goes on from `digest`, whose conversations must outlive the builder too.
    explicit Builder(ListDigest digest);
    void add(const SharedThread& thread);
    // Describes `thread` in place of the conversation at `at` (the old one's entries stay unread).
    void replace(std::size_t at, const SharedThread& thread);
    // Describes `thread` in place of the conversation at `at`, whose messages it holds alike but
    // in their flags.
    void reflag(std::size_t at, const SharedThread& thread);
    // Puts the conversations described in a new order: entry i becomes the one at order[i]. Each
    // entry must be named once.
    void arrange(std::span<const std::uint32_t> order);
    // Once, after the last add().
    ListDigest finish();

private:
    // What a conversation's flags say of it.
    static void readFlags(const MessageThread& thread, Thread& facts);
    std::uint32_t senderID(std::string_view email);
    // The id of the normalised address, added when new.
    std::uint32_t idOfSender(std::string address);
    // senderSlots for `capacity` (a power of two) slots, from `senders`.
    void placeSenders(std::size_t capacity);

    ListDigest digest_;
    struct EmailHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view email) const { return std::hash<std::string_view>{}(email); }
    };
    // The emails copied: an address list yields each address as a fresh value, which a view
    // would outlive.
    std::unordered_map<std::string, std::uint32_t, EmailHash, std::equal_to<>> idOfEmail_;
};

}  // namespace corvane
