/*
 * Reads the values of a response frame by recursive descent into flat arrays of nodes. readView()
 * clears the storage and calls readNode(), which picks a reader by the first byte; on success that
 * reader leaves one finished node on storage_.open, and readList() moves the items of a closed
 * list into storage_.nodes. readValue() and readAtom() go through readView(), so a call to one of
 * the three invalidates earlier views. The response-code, rest-of-line and peeking methods scan
 * the frame from pos and leave the storage alone.
 */
#include "Protocols/IMAPTokenizer.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "Support/Text.h"

namespace corvane {

namespace {

IMAPParseError failure(std::string message) { return IMAPParseError{std::move(message)}; }

// Bytes that never end an atom or change its bracket depth.
constexpr auto kAtomByte = [] {
    std::array<bool, 256> table{};
    for (std::size_t c = 0; c < 256; ++c) table[c] = true;
    for (const unsigned char c : {' ', '(', ')', '\r', '\n', '[', ']'}) table[c] = false;
    return table;
}();

// Setting bit 0x20 folds an ASCII capital onto its small letter: 'N' is 0x4E and becomes 0x6E,
// 'n'.
bool isNilWord(std::string_view word) {
    return word.size() == 3 && (word[0] | 0x20) == 'n' && (word[1] | 0x20) == 'i' && (word[2] | 0x20) == 'l';
}

// Node buffers of a finished tokenizer, taken over by the next one on the same thread: reading a
// frame then allocates nothing for its values. Only modest buffers are kept.
constexpr std::size_t kMaxSpareNodes = 4096;
thread_local std::vector<IMAPValueView::Node> spareNodes;
thread_local std::vector<IMAPValueView::Node> spareOpen;

}  // namespace

// A buffer replaces the spare only when it is larger, so the spare grows to the largest modest
// size seen on the thread. A tokenizer whose storage was moved away has no capacity left and hands
// over nothing.
IMAPTokenizer::~IMAPTokenizer() {
    if (storage_.nodes.capacity() <= kMaxSpareNodes && storage_.nodes.capacity() > spareNodes.capacity()) {
        spareNodes = std::move(storage_.nodes);
        spareNodes.clear();
    }
    if (storage_.open.capacity() <= kMaxSpareNodes && storage_.open.capacity() > spareOpen.capacity()) {
        spareOpen = std::move(storage_.open);
        spareOpen.clear();
    }
}

void IMAPTokenizer::skipSpaces() {
    while (pos < b.size() && b[pos] == ' ') ++pos;
}

std::expected<IMAPValue, IMAPParseError> IMAPTokenizer::readValue() {
    auto view = readView();
    if (!view) return std::unexpected(std::move(view.error()));
    return view->value();
}

std::expected<IMAPValueView, IMAPParseError> IMAPTokenizer::readView() {
    // Comparing pointer and length lets the ASCII scan run once per frame rather than once per
    // value, while a new view assigned to b is still noticed.
    if (storage_.frame.data() != b.data() || storage_.frame.size() != b.size()) {
        storage_.frame = b;
        storage_.frameIsAscii = text::isASCII(b);
    }
    storage_.nodes.clear();
    storage_.open.clear();
    storage_.copies.clear();
    // Moving the spare out leaves it without capacity, so the destructor will find this
    // tokenizer's buffer larger and can give it back.
    if (storage_.open.capacity() == 0) {
        storage_.open = std::move(spareOpen);
        spareOpen = {};
        if (storage_.open.capacity() == 0) storage_.open.reserve(64);
    }
    auto read = readNode();
    if (!read) return std::unexpected(std::move(read.error()));
    // A successful readNode() leaves exactly one node on the open stack. Appending it after all
    // nested items makes the value the last node, whose index the view keeps.
    storage_.nodes.push_back(storage_.open.back());
    return IMAPValueView(&storage_, storage_.nodes.size() - 1);
}

// Calls itself through readList() for nested lists; maxListDepth bounds that recursion. A byte
// that opens no string, list or literal starts an atom, including '[' and digits.
std::expected<void, IMAPParseError> IMAPTokenizer::readNode() {
    skipSpaces();
    if (pos >= b.size()) return std::unexpected(failure("unexpected end"));
    switch (b[pos]) {
        case '"':
            return readQuoted();
        case '(':
            return readList();
        case '{':
            return readLiteral();
        default:
            return readBareAtom();
    }
}

std::expected<void, IMAPParseError> IMAPTokenizer::readQuoted() {
    ++pos;  // the opening quote
    const std::size_t start = pos;
    const char* const data = b.data();
    // Fast path: no backslash before the closing quote, so the bytes are the frame's own. Most
    // strings are short, so one loop beats two library searches.
    std::size_t end = start;
    while (end < b.size() && data[end] != '"' && data[end] != '\\') ++end;
    if (end < b.size() && data[end] == '"') {
        pos = end + 1;
        storage_.open.emplace_back(start, end - start, IMAPValueView::Kind::string, false);
        return {};
    }
    // With escapes the text differs from the frame, so it is built in copies: a\"b in the frame
    // becomes a"b. The node stores an offset, not a pointer, because copies may reallocate as
    // later strings are added.
    std::string& copies = storage_.copies;
    const std::size_t copyStart = copies.size();
    copies.append(data + start, end - start);  // the bytes before the first backslash, if any
    pos = end;
    while (pos < b.size()) {
        const char c = b[pos];
        if (c == '"') {
            ++pos;
            storage_.open.emplace_back(copyStart, copies.size() - copyStart, IMAPValueView::Kind::string, true);
            return {};
        }
        // The byte after a backslash is taken as it is, so an escaped quote does not end the
        // string. A backslash that is the frame's last byte has nothing to escape and falls
        // through to the plain copy, after which the string is reported as unterminated.
        if (c == '\\' && pos + 1 < b.size()) {
            copies += b[pos + 1];
            pos += 2;
            continue;
        }
        copies += c;
        ++pos;
    }
    copies.resize(copyStart);
    return std::unexpected(failure("unterminated quoted string"));
}

std::expected<void, IMAPParseError> IMAPTokenizer::skipDeepList() {
    // Anyone can send a message whose MIME parts nest a hundred deep, and the server's
    // BODYSTRUCTURE then nests as deep: failing the frame would fail every message of its FETCH.
    // The list is passed over without recursion (strings and literals may hold parentheses) and
    // reads as empty, so the response keeps everything above it.
    std::size_t depth = 0;
    // The cursor still stands on the list's own "(", so depth becomes 1 before a ")" can lower it.
    // For "((a) b)" it goes 1, 2, 1, 0 and the cursor stops after the last parenthesis.
    while (pos < b.size()) {
        const char c = b[pos];
        if (c == '\r' || c == '\n') break;
        if (c == '(') {
            ++depth;
            ++pos;
        } else if (c == ')') {
            ++pos;
            if (--depth == 0) {
                storage_.open.emplace_back(storage_.nodes.size(), 0, IMAPValueView::Kind::list, false);
                return {};
            }
        } else if (c == '"') {
            auto quoted = readQuoted();
            if (!quoted) return std::unexpected(std::move(quoted.error()));
            // The string was read only to step over it. Its node must go, or it would become an
            // item of the enclosing list.
            storage_.open.pop_back();
        } else if (c == '{') {
            auto literal = readLiteral();
            if (!literal) return std::unexpected(std::move(literal.error()));
            storage_.open.pop_back();
        } else {
            ++pos;
        }
    }
    return std::unexpected(failure("unterminated list"));
}

std::expected<void, IMAPParseError> IMAPTokenizer::readList() {
    // The check comes before the increment, so 100 lists can be open at once and the 101st level
    // is skipped. From here on, both ways out of this method must lower listDepth again.
    if (listDepth >= maxListDepth) return skipDeepList();
    ++listDepth;
    ++pos;  // the opening parenthesis
    std::vector<Node>& open = storage_.open;
    std::vector<Node>& nodes = storage_.nodes;
    if (nodes.capacity() == 0) {
        nodes = std::move(spareNodes);
        spareNodes = {};
        if (nodes.capacity() == 0) nodes.reserve(256);  // a header-sync FETCH holds about 150 values
    }
    // Items of the enclosing lists lie below base and belong to them; this list owns only what is
    // pushed above it.
    const std::size_t base = open.size();
    auto fail = [&](IMAPParseError error) {
        open.resize(base);
        --listDepth;
        return std::unexpected(std::move(error));
    };
    while (true) {
        skipSpaces();
        // A line break here means the list was never closed. Line breaks inside a literal are not
        // seen by this test, because readLiteral() has already moved past them.
        if (pos >= b.size() || b[pos] == '\r' || b[pos] == '\n') return fail(failure("unterminated list"));
        if (b[pos] == ')') {
            ++pos;
            --listDepth;
            // The items move to the node array side by side, after the items of nested lists.
            const std::size_t first = nodes.size();
            const std::size_t count = open.size() - base;
            // For "(a (b c) d)" the inner list closes first and puts b and c at nodes 0 and 1,
            // leaving a list node (first 0, count 2) on the stack. The outer list then puts a,
            // that list node and d at 2 to 4 and becomes (first 2, count 3).
            nodes.insert(nodes.end(), open.begin() + static_cast<std::ptrdiff_t>(base), open.end());
            open.resize(base);
            open.emplace_back(first, count, IMAPValueView::Kind::list, false);
            return {};
        }
        auto item = readNode();
        if (!item) return fail(std::move(item.error()));
    }
}

std::expected<void, IMAPParseError> IMAPTokenizer::readLiteral() {
    ++pos;  // the opening brace
    const std::size_t digitsStart = pos;
    while (pos < b.size() && b[pos] >= '0' && b[pos] <= '9') ++pos;
    const std::size_t digits = pos - digitsStart;
    // Twelve digits stay far below the 64-bit limit, so the sum below cannot overflow.
    if (digits == 0 || digits > 12) return std::unexpected(failure("bad literal length"));
    std::uint64_t length = 0;
    for (std::size_t i = digitsStart; i < pos; ++i)
        length = length * 10 + static_cast<std::uint64_t>(b[i] - '0');
    if (pos < b.size() && b[pos] == '+') ++pos;
    if (pos >= b.size() || b[pos] != '}') return std::unexpected(failure("bad literal"));
    ++pos;
    if (pos < b.size() && b[pos] == '\r') ++pos;
    if (pos < b.size() && b[pos] == '\n') ++pos;
    // Subtracting is the overflow-free form: pos never exceeds the frame size here, while pos +
    // length could wrap where std::size_t is narrow. In "{5}" CR LF "hello" exactly 5 bytes
    // remain, which is enough.
    if (b.size() - pos < length) return std::unexpected(failure("short literal"));
    storage_.open.emplace_back(pos, length, IMAPValueView::Kind::string, false);
    pos += static_cast<std::size_t>(length);
    return {};
}

std::expected<void, IMAPParseError> IMAPTokenizer::readBareAtom() {
    const std::size_t start = pos;
    // Counts open square brackets. In BODY[HEADER.FIELDS (SUBJECT)]<0> the space and parentheses
    // come at depth 1 and stay in the atom; at depth 0 they would end it. CR and LF end it at any
    // depth.
    int depth = 0;
    while (pos < b.size()) {
        const auto c = static_cast<unsigned char>(b[pos]);
        if (kAtomByte[c]) {
            ++pos;
            continue;
        }
        if (c == '\r' || c == '\n') break;
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth > 0) --depth;
        } else if (depth == 0) {
            break;  // a space or a parenthesis outside brackets
        }
        ++pos;
    }
    if (pos == start) {
        // Only ")", CR or LF can stop an atom before its first byte.
        const char c = b[pos++];
        return std::unexpected(failure(std::string("unexpected character ") + c));
    }
    // Only bare atoms are tested, so a quoted "NIL" remains a string.
    if (isNilWord(b.substr(start, pos - start))) {
        storage_.open.emplace_back(start, 0, IMAPValueView::Kind::nil, false);
    } else {
        storage_.open.emplace_back(start, pos - start, IMAPValueView::Kind::atom, false);
    }
    return {};
}

std::expected<std::string, IMAPParseError> IMAPTokenizer::readAtom() {
    auto view = readView();
    if (!view) return std::unexpected(std::move(view.error()));
    if (auto text = view->stringValue()) return std::move(*text);
    return std::unexpected(failure("expected atom"));
}

std::optional<std::string> IMAPTokenizer::readResponseCode() {
    skipSpaces();
    if (pos >= b.size() || b[pos] != '[') return std::nullopt;
    const std::size_t start = pos + 1;
    int depth = 1;
    // The scan uses its own index, so pos moves only once the matching bracket is found. For "[A
    // [B] C] done" the result is "A [B] C".
    for (std::size_t i = start; i < b.size(); ++i) {
        if (b[i] == '[') {
            ++depth;
        } else if (b[i] == ']' && --depth == 0) {
            pos = i + 1;
            return IMAPValue::decodeText(b.substr(start, i - start));
        }
    }
    pos = b.size();
    return IMAPValue::decodeText(b.substr(start));
}

std::string IMAPTokenizer::restOfLine() {
    skipSpaces();
    std::size_t end = b.size();
    while (end > pos && (b[end - 1] == '\r' || b[end - 1] == '\n')) --end;
    std::string text = pos < end ? IMAPValue::decodeText(b.substr(pos, end - pos)) : std::string();
    pos = b.size();
    return text;
}

bool IMAPTokenizer::isAtLineEnd() const {
    std::size_t i = pos;
    while (i < b.size() && b[i] == ' ') ++i;
    return i >= b.size() || b[i] == '\r' || b[i] == '\n';
}

std::optional<std::uint8_t> IMAPTokenizer::peekByte() const {
    std::size_t i = pos;
    while (i < b.size() && b[i] == ' ') ++i;
    if (i >= b.size()) return std::nullopt;
    // Converted to unsigned so that bytes from 0x80 up read as 128 to 255 even where char is
    // signed.
    return static_cast<std::uint8_t>(b[i]);
}

}  // namespace corvane
