#include "MessageList/MessageThreader.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane::MessageThreader {

namespace {

// Positions in subjects count user-perceived characters, so a colon or bracket carrying a
// combining mark is not a colon or bracket. Most subjects are ASCII without CR, where every byte
// is a character: they skip the break iterator and the list of characters.
class Characters {
public:
    explicit Characters(std::string_view text) : text_(text) {
        if (!text::containsNonASCII(text) && text.find('\r') == std::string_view::npos) return;
        split_ = true;
        forEachCharacter(text, [this](std::string_view character) { pieces_.push_back(character); });
    }
    // Every byte is a character.
    bool isBytes() const { return !split_; }
    std::size_t size() const { return split_ ? pieces_.size() : text_.size(); }
    std::string_view operator[](std::size_t i) const { return split_ ? pieces_[i] : text_.substr(i, 1); }
    // The text of characters [begin, end).
    std::string_view range(std::size_t begin, std::size_t end) const {
        if (!split_) return text_.substr(begin, end - begin);
        if (begin == end) return {};
        const char* first = pieces_[begin].data();
        return {first, static_cast<std::size_t>(pieces_[end - 1].data() + pieces_[end - 1].size() - first)};
    }

private:
    std::string_view text_;
    bool split_ = false;
    std::vector<std::string_view> pieces_;
};

// A character is white space when its first scalar is (so CR LF is).
bool isWhiteCharacter(std::string_view character) {
    const auto first = static_cast<unsigned char>(character.front());
    if (first < 0x80) return first == ' ' || (first >= '\t' && first <= '\r');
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
    if (!text::containsNonASCII(candidate))
        return std::find(replyPrefixes.begin(), replyPrefixes.end(), candidate) != replyPrefixes.end();
    const std::string composed = text::nfc(candidate);
    return std::find(replyPrefixes.begin(), replyPrefixes.end(), composed) != replyPrefixes.end();
}

// Identifier key -> node, for one call: open addressing over one buffer of key bytes, so a
// mailbox of identifiers costs no allocation per key.
class NodeTable {
public:
    explicit NodeTable(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity *= 2;
        slots_.assign(capacity, Slot{});
        bytes_.reserve(expected * 48);
    }

    // The node of `key`, made by `make` when the key is new.
    template <class Make>
    std::uint32_t find(std::string_view key, Make&& make) {
        if (key.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("identifier too long");
        const std::size_t hash = std::hash<std::string_view>{}(key);
        std::size_t i = hash & (slots_.size() - 1);
        for (;; i = (i + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[i];
            if (slot.node == kEmpty) break;
            if (slot.hash == hash && slot.length == key.size() && bytes_.compare(slot.offset, slot.length, key) == 0)
                return slot.node;
        }
        const std::uint32_t node = make();
        slots_[i] = Slot{hash, bytes_.size(), static_cast<std::uint32_t>(key.size()), node};
        bytes_.append(key);
        if (++count_ * 2 > slots_.size()) grow();
        return node;
    }

private:
    static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();
    struct Slot {
        std::size_t hash = 0;
        std::size_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t node = kEmpty;
    };

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.node == kEmpty) continue;
            std::size_t i = slot.hash & (slots_.size() - 1);
            while (slots_[i].node != kEmpty) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::string bytes_;
    std::size_t count_ = 0;
};

// Union–find whose root is always the smallest node of its set.
class Sets {
public:
    explicit Sets(std::size_t messages) : parent_(messages) {
        parent_.reserve(messages * 3);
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

// What the orderings read of a message, kept in one array so that sorting touches no summary.
struct Stamp {
    Date date;
    std::uint32_t uid;
};

bool earlier(const Stamp& a, const Stamp& b) {
    if (a.date != b.date) return a.date < b.date;
    return a.uid < b.uid;
}

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

}  // namespace

std::string identifierKey(std::string_view identifier) { return foldedKey(identifier); }

std::string normalizedSubject(std::string_view subject) {
    const Characters chars(text::trimWhitespaceAndNewlines(subject));
    const std::size_t n = chars.size();
    std::size_t start = 0;
    for (;;) {
        while (start < n && isWhiteCharacter(chars[start])) ++start;
        if (start < n && chars[start] == "[") {
            std::size_t close = start + 1;
            while (close < n && chars[close] != "]") ++close;
            // The tag, brackets included, is at most 40 characters long.
            if (close < n && close - start <= 39) {
                start = close + 1;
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
        const std::string lowered = text::lowercased(chars.range(start, colon));
        if (!isListedPrefix(beforeBracket(text::trimWhitespace(lowered)))) break;
        start = colon + 1;
    }

    std::string out;
    bool pendingSpace = false;
    if (chars.isBytes()) {
        out.reserve(n - start);
        for (std::size_t i = start; i < n; ++i) {
            const char c = chars.range(i, i + 1).front();
            if (c == ' ' || (c >= '\t' && c <= '\r')) {
                pendingSpace = !out.empty();
                continue;
            }
            if (pendingSpace) out.push_back(' ');
            pendingSpace = false;
            out.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
        }
        return out;
    }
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
    // Most subjects start in plain ASCII: there the first bytes are the first characters, as long
    // as no CR and no non-ASCII byte (which may join the byte before it) comes into play.
    for (std::size_t i = 0; i < trimmed.size() && i <= 8; ++i) {
        const auto byte = static_cast<unsigned char>(trimmed[i]);
        if (byte >= 0x80 || byte == '\r') break;
        if (byte != ':') {
            if (i == 8) return false;
            continue;
        }
        if (i + 1 < trimmed.size() && static_cast<unsigned char>(trimmed[i + 1]) >= 0x80) break;
        const std::string lowered = text::asciiLowercased(trimmed.substr(0, i));
        std::string_view candidate = lowered;
        candidate = candidate.substr(0, std::min(candidate.find_first_of("[("), candidate.size()));
        return isListedPrefix(text::trimWhitespace(candidate));
    }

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

// The identifier pass keeps its tables from message to message; the later passes need them all.
struct Builder::State {
    explicit State(std::size_t capacity) : capacity(capacity), sets(capacity), nodes(capacity + capacity / 2) {
        stamps.reserve(capacity);
        messages.reserve(capacity);
    }

    // The node of the identifier's key: lower-cased in one pass for ASCII; other text also
    // composed, so equivalent texts meet.
    std::uint32_t nodeOf(std::string_view identifier) {
        scratch.resize(identifier.size());
        bool ascii = true;
        for (std::size_t k = 0; k < identifier.size(); ++k) {
            const char c = identifier[k];
            ascii &= static_cast<unsigned char>(c) < 0x80;
            scratch[k] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        if (!ascii) scratch = foldedKey(identifier);
        return nodes.find(scratch, [this] { return sets.add(); });
    }

    // Message i is node i; identifiers take the nodes from `capacity` on.
    std::size_t capacity;
    Sets sets;
    NodeTable nodes;
    std::string scratch;
    std::vector<Stamp> stamps;
    std::vector<const MessageSummary*> messages;
};

Builder::Builder(std::size_t capacity) {
    if (capacity >= kNone / 2) throw std::length_error("too many messages to thread");
    state_ = std::make_unique<State>(capacity);
}

Builder::~Builder() = default;

void Builder::add(const MessageSummary& message) {
    State& state = *state_;
    const std::size_t i = state.messages.size();
    if (i == state.capacity) throw std::length_error("more messages than announced to thread");
    state.messages.push_back(&message);
    state.stamps.push_back(Stamp{message.date, message.uid});

    // Identifier pass: a message joins the node of its own Message-ID and of every identifier it
    // names; messages that name one identifier end in one set, the identifier's message or not.
    Sets& sets = state.sets;
    const auto self = static_cast<std::uint32_t>(i);
    if (message.messageID && !message.messageID->empty()) sets.unite(self, state.nodeOf(*message.messageID));
    if (message.references)
        for (const std::string_view reference : *message.references)
            if (!reference.empty()) sets.unite(self, state.nodeOf(reference));
    // In-Reply-To mostly repeats the last reference: one lookup is enough.
    const bool repeated = message.references && !message.references->empty() && message.inReplyTo &&
                          message.references->back() == *message.inReplyTo;
    if (message.inReplyTo && !message.inReplyTo->empty() && !repeated)
        sets.unite(self, state.nodeOf(*message.inReplyTo));
}

Conversations conversations(std::span<const MessageSummary* const> messages) {
    Builder builder(messages.size());
    for (const MessageSummary* message : messages) builder.add(*message);
    return builder.finish();
}

Conversations Builder::finish() {
    State& state = *state_;
    const std::vector<const MessageSummary*>& messages = state.messages;
    const std::vector<Stamp>& stamps = state.stamps;
    Sets& sets = state.sets;
    const std::size_t n = messages.size();
    if (n == 0) return {};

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
        } else if (earlier(stamps[i], stamps[first])) {
            first = static_cast<std::uint32_t>(i);
        }
    }

    // Subject pass over buckets of groups whose first messages share a normalised subject; every
    // decision reads the groups as the identifier pass left them. Sorting by (subject, first
    // message) lays each bucket out in order, anchor first.
    struct Subjected {
        std::string subject;
        Date date;  // of the group's first message, kept here so sorting reads no summary
        std::uint32_t uid;
        std::uint32_t root;
    };
    std::vector<Subjected> subjected;
    subjected.reserve(groupRoots.size());
    for (const std::uint32_t root : groupRoots) {
        const std::uint32_t first = firstOf[root];
        std::string subject = normalizedSubject(messages[first]->subject);
        if (!subject.empty()) subjected.push_back(Subjected{std::move(subject), stamps[first].date, stamps[first].uid, root});
    }
    std::sort(subjected.begin(), subjected.end(), [](const Subjected& a, const Subjected& b) {
        if (const int order = a.subject.compare(b.subject); order != 0) return order < 0;
        if (a.date != b.date) return a.date < b.date;
        if (a.uid != b.uid) return a.uid < b.uid;
        return a.root < b.root;
    });
    for (std::size_t begin = 0, end = 0; begin < subjected.size(); begin = end) {
        end = begin + 1;
        std::uint32_t anchor = subjected[begin].root;
        for (; end < subjected.size() && subjected[end].subject == subjected[begin].subject; ++end) {
            if (!hasReplyPrefix(messages[firstOf[subjected[end].root]]->subject)) continue;
            sets.unite(anchor, subjected[end].root);
            anchor = sets.find(anchor);
        }
    }
    subjected = {};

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

    Conversations result;
    result.order.resize(n);
    result.ends.resize(sizes.size());
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        const auto begin = order.begin() + static_cast<std::ptrdiff_t>(begins[s]);
        const auto end = order.begin() + static_cast<std::ptrdiff_t>(begins[s + 1]);
        // Ties keep input order: the positions break them.
        if (end - begin > 1)
            std::sort(begin, end, [&](std::uint32_t a, std::uint32_t b) {
                return earlier(stamps[a], stamps[b]) || (!earlier(stamps[b], stamps[a]) && a < b);
            });
    }

    // Newest conversation first: by the last message's (date, uid), descending.
    std::vector<std::uint32_t> slots(sizes.size());
    for (std::size_t s = 0; s < slots.size(); ++s) slots[s] = static_cast<std::uint32_t>(s);
    std::stable_sort(slots.begin(), slots.end(), [&](std::uint32_t a, std::uint32_t b) {
        return earlier(stamps[order[begins[b + 1] - 1]], stamps[order[begins[a + 1] - 1]]);
    });
    std::size_t at = 0;
    for (std::size_t c = 0; c < slots.size(); ++c) {
        const std::uint32_t s = slots[c];
        std::copy(order.begin() + static_cast<std::ptrdiff_t>(begins[s]),
                  order.begin() + static_cast<std::ptrdiff_t>(begins[s + 1]), result.order.begin() + static_cast<std::ptrdiff_t>(at));
        at += sizes[s];
        result.ends[c] = static_cast<std::uint32_t>(at);
    }
    return result;
}

std::vector<MessageThread> threads(std::vector<MessageSummary> messages) {
    std::vector<const MessageSummary*> views(messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) views[i] = &messages[i];
    const Conversations found = conversations(views);
    std::vector<MessageThread> result(found.ends.size());
    std::uint32_t begin = 0;
    for (std::size_t c = 0; c < found.ends.size(); ++c) {
        std::vector<MessageSummary>& into = result[c].messages;
        into.reserve(found.ends[c] - begin);
        for (std::uint32_t k = begin; k < found.ends[c]; ++k) into.push_back(std::move(messages[found.order[k]]));
        begin = found.ends[c];
    }
    return result;
}

}  // namespace corvane::MessageThreader
