#pragma once
// Turns a flat list of message summaries into conversations: first by message identifiers
// (Message-ID, References, In-Reply-To, compared lower-cased), then by subject, joining a later
// group whose first subject carries a reply or forward prefix to the earliest group with the same
// normalised subject. Pure functions; every table lives for one call only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MessageList/MessageThread.h"

namespace corvane::MessageThreader {

// The reply and forward prefixes, lower case, compared with a lower-cased candidate.
inline constexpr std::array<std::string_view, 14> replyPrefixes = {
    "re", "aw", "sv", "antw", "vs", "ref", "rif", "fwd", "fw", "wg", "tr", "rv", "enc", "odp"};

// The conversations of `messages` (any order), newest conversation first; inside each one the
// messages by (date, uid), oldest first. Taken by value: pass an rvalue to spare the copy.
std::vector<MessageThread> threads(std::vector<MessageSummary> messages);

// The same conversations as positions into `messages`, for a caller that builds them from
// messages it holds elsewhere: `order` lists them conversation after conversation, in the order
// threads() gives them, and `ends[c]` is where conversation c ends in `order`.
struct Conversations {
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> ends;
};
Conversations conversations(std::span<const MessageSummary* const> messages);

// conversations() a message at a time, for a caller that meets the messages one by one and
// threads them while their fields are at hand: add them in order, then finish once.
class Builder {
public:
    // For at most `capacity` messages.
    explicit Builder(std::size_t capacity);
    ~Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // The message is kept by address until finish().
    void add(const MessageSummary& message);
    Conversations finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The key an identifier (Message-ID, References entry, In-Reply-To) is compared by: identifiers
// with one key thread together.
std::string identifierKey(std::string_view identifier);

// The subject without reply prefixes and leading bracketed tags (up to 40 characters each),
// white space runs collapsed to one space, lower case, NFC; "" when nothing is left.
std::string normalizedSubject(std::string_view subject);

// The text before the first ":" (within the first nine characters), lower-cased, cut at a "["
// or "(" and trimmed of blanks, is a reply or forward prefix. Unlike normalizedSubject this does
// not accept the full-width colon nor skip a leading tag.
bool hasReplyPrefix(std::string_view subject);

}  // namespace corvane::MessageThreader
