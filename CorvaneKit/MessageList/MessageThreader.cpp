#include "MessageList/MessageThreader.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane::MessageThreader {

namespace {

// Positions in subjects count user-perceived characters, so a colon or bracket carrying a
// combining mark is not a colon or bracket.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    out.reserve(text.size());
    forEachCharacter(text, [&out](std::string_view character) { out.push_back(character); });
    return out;
}

// A character is white space when its first scalar is (so CR LF is).
bool isWhiteCharacter(std::string_view character) {
    std::size_t position = 0;
    return text::isWhitespaceOrNewline(text::nextScalar(character, position));
}

// Canonically equivalent texts must meet: lower-cased, then composed (a no-op for ASCII).
std::string foldedKey(std::string_view value) {
    if (!text::containsNonASCII(value)) return text::asciiLowercased(value);
    return text::nfc(text::lowercased(value));
}

// The part before the first "[" or "(" character.
std::string_view beforeBracket(std::string_view candidate) {
    std::size_t offset = 0;
    bool found = false;
    forEachCharacter(candidate, [&](std::string_view character) {
        if (found) return;
        if (character == "[" || character == "(") {
            found = true;
            return;
        }
        offset += character.size();
    });
    return candidate.substr(0, offset);
}

bool isListedPrefix(std::string_view candidate) {
    const std::string composed = text::nfc(candidate);
    return std::find(replyPrefixes.begin(), replyPrefixes.end(), composed) != replyPrefixes.end();
}

std::string joined(const std::vector<std::string_view>& pieces, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t i = begin; i < end; ++i) out.append(pieces[i]);
    return out;
}

// Where identifier keys live during one call: a lookup by view, a copy only for a new key.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using NodeTable = std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>>;

// Union–find whose root is always the smallest node of its set.
class Sets {
public:
    explicit Sets(std::size_t messages) : parent_(messages) {
        for (std::size_t i = 0; i < messages; ++i) parent_[i] = static_cast<std::uint32_t>(i);
    }

    std::uint32_t add() {
        const auto node = static_cast<std::uint32_t>(parent_.size());
        parent_.push_back(node);
        return node;
    }

    std::uint32_t find(std::uint32_t x) {
        std::uint32_t root = x;
        while (parent_[root] != root) root = parent_[root];
        while (parent_[x] != root) {
            const std::uint32_t next = parent_[x];
            parent_[x] = root;
            x = next;
        }
        return root;
    }

    void unite(std::uint32_t x, std::uint32_t y) {
        const std::uint32_t rx = find(x);
        const std::uint32_t ry = find(y);
        if (rx < ry)
            parent_[ry] = rx;
        else if (ry < rx)
            parent_[rx] = ry;
    }

private:
    std::vector<std::uint32_t> parent_;
};

bool earlier(const MessageSummary& a, const MessageSummary& b) {
    if (a.date != b.date) return a.date < b.date;
    return a.uid < b.uid;
}

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

}  // namespace

std::string normalizedSubject(std::string_view subject) {
    const std::vector<std::string_view> chars = characters(text::trimWhitespaceAndNewlines(subject));
    const std::size_t n = chars.size();
    std::size_t start = 0;
    for (;;) {
        while (start < n && isWhiteCharacter(chars[start])) ++start;
        if (start < n && chars[start] == "[") {
            const auto close = std::find(chars.begin() + static_cast<std::ptrdiff_t>(start), chars.end(), "]");
            // The tag, brackets included, is at most 40 characters long.
            if (close != chars.end() && static_cast<std::size_t>(close - chars.begin()) - start <= 39) {
                start = static_cast<std::size_t>(close - chars.begin()) + 1;
                continue;
            }
        }
        if (start == n) return "";
        std::size_t colon = n;
        for (std::size_t i = start; i < n && i - start <= 8; ++i) {
            if (chars[i] == ":" || chars[i] == "\uFF1A") {
                colon = i;
                break;
            }
        }
        if (colon == n) break;
        const std::string lowered = text::lowercased(joined(chars, start, colon));
        if (!isListedPrefix(beforeBracket(text::trimWhitespace(lowered)))) break;
        start = colon + 1;
    }

    std::string out;
    bool pendingSpace = false;
    for (std::size_t i = start; i < n; ++i) {
        if (isWhiteCharacter(chars[i])) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out.push_back(' ');
        pendingSpace = false;
        out.append(chars[i]);
    }
    return foldedKey(out);
}

bool hasReplyPrefix(std::string_view subject) {
    const std::string_view trimmed = text::trimWhitespace(subject);
    std::size_t position = 0;
    std::size_t offset = 0;
    std::optional<std::size_t> colon;
    forEachCharacter(trimmed, [&](std::string_view character) {
        if (colon || position > 8) return;
        if (character == ":")
            colon = offset;
        else
            ++position, offset += character.size();
    });
    if (!colon) return false;
    const std::string lowered = text::lowercased(trimmed.substr(0, *colon));
    return isListedPrefix(text::trimWhitespace(beforeBracket(lowered)));
}

std::vector<MessageThread> threads(std::vector<MessageSummary> messages) {
    const std::size_t n = messages.size();
    if (n == 0) return {};
    if (n >= kNone / 2) throw std::length_error("too many messages to thread");

    // Identifier pass: a message joins the node of its own Message-ID and of every identifier it
    // names; messages that name one identifier end in one set, the identifier's message or not.
    Sets sets(n);
    NodeTable nodes;
    nodes.reserve(n * 2);
    std::string scratch;
    auto nodeOf = [&](const std::string& identifier) {
        std::string_view key;
        if (!text::containsNonASCII(identifier)) {
            scratch.assign(identifier);
            for (char& c : scratch)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            key = scratch;
        } else {
            scratch = foldedKey(identifier);
            key = scratch;
        }
        if (const auto found = nodes.find(key); found != nodes.end()) return found->second;
        const std::uint32_t node = sets.add();
        nodes.emplace(std::string(key), node);
        return node;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const MessageSummary& message = messages[i];
        const auto self = static_cast<std::uint32_t>(i);
        if (message.messageID && !message.messageID->empty()) sets.unite(self, nodeOf(*message.messageID));
        if (message.references)
            for (const std::string& reference : *message.references)
                if (!reference.empty()) sets.unite(self, nodeOf(reference));
        if (message.inReplyTo && !message.inReplyTo->empty()) sets.unite(self, nodeOf(*message.inReplyTo));
    }
    nodes = {};

    // A set's root is its smallest node, so always one of the messages. Each group's first
    // message: the earliest (date, uid), the first met on a tie.
    std::vector<std::uint32_t> firstOf(n, kNone);
    std::vector<std::uint32_t> groupRoots;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t root = sets.find(static_cast<std::uint32_t>(i));
        std::uint32_t& first = firstOf[root];
        if (first == kNone) {
            first = static_cast<std::uint32_t>(i);
            groupRoots.push_back(root);
        } else if (earlier(messages[i], messages[first])) {
            first = static_cast<std::uint32_t>(i);
        }
    }

    // Subject pass over buckets of groups whose first messages share a normalised subject; every
    // decision reads the groups as the identifier pass left them.
    std::unordered_map<std::string, std::vector<std::uint32_t>> buckets;
    buckets.reserve(groupRoots.size());
    for (const std::uint32_t root : groupRoots) {
        std::string subject = normalizedSubject(messages[firstOf[root]].subject);
        if (!subject.empty()) buckets[std::move(subject)].push_back(root);
    }
    for (auto& [subject, roots] : buckets) {
        if (roots.size() < 2) continue;
        std::stable_sort(roots.begin(), roots.end(), [&](std::uint32_t a, std::uint32_t b) {
            return earlier(messages[firstOf[a]], messages[firstOf[b]]);
        });
        std::uint32_t anchor = roots.front();
        for (std::size_t k = 1; k < roots.size(); ++k) {
            if (!hasReplyPrefix(messages[firstOf[roots[k]]].subject)) continue;
            sets.unite(anchor, roots[k]);
            anchor = sets.find(anchor);
        }
    }
    buckets = {};

    // Final grouping: one slot per final root in order of first sight, messages bucketed by slot
    // (input order kept), then each conversation sorted by (date, uid), ties in input order.
    std::vector<std::uint32_t> slotOf(n, kNone);
    std::vector<std::uint32_t> slotOfMessage(n);
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t root = sets.find(static_cast<std::uint32_t>(i));
        if (slotOf[root] == kNone) {
            slotOf[root] = static_cast<std::uint32_t>(sizes.size());
            sizes.push_back(0);
        }
        slotOfMessage[i] = slotOf[root];
        ++sizes[slotOf[root]];
    }
    std::vector<std::size_t> begins(sizes.size() + 1, 0);
    for (std::size_t s = 0; s < sizes.size(); ++s) begins[s + 1] = begins[s] + sizes[s];
    std::vector<std::uint32_t> order(n);
    {
        std::vector<std::size_t> cursor(begins.begin(), begins.end() - 1);
        for (std::size_t i = 0; i < n; ++i) order[cursor[slotOfMessage[i]]++] = static_cast<std::uint32_t>(i);
    }

    std::vector<MessageThread> result(sizes.size());
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        const auto begin = order.begin() + static_cast<std::ptrdiff_t>(begins[s]);
        const auto end = order.begin() + static_cast<std::ptrdiff_t>(begins[s + 1]);
        std::stable_sort(begin, end, [&](std::uint32_t a, std::uint32_t b) { return earlier(messages[a], messages[b]); });
        std::vector<MessageSummary>& into = result[s].messages;
        into.reserve(sizes[s]);
        for (auto it = begin; it != end; ++it) into.push_back(std::move(messages[*it]));
    }

    // Newest conversation first: by the last message's (date, uid), descending.
    std::stable_sort(result.begin(), result.end(), [](const MessageThread& a, const MessageThread& b) {
        return earlier(b.messages.back(), a.messages.back());
    });
    return result;
}

}  // namespace corvane::MessageThreader
