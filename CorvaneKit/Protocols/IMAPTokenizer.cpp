#include "Protocols/IMAPTokenizer.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "Support/Text.h"

namespace corvane {

namespace {

IMAPParseError failure(std::string message) { return IMAPParseError{std::move(message)}; }

// Atoms are decoded as UTF-8 with ill-formed sequences replaced; most are plain ASCII.
std::string atomText(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return text::repairUtf8(bytes);
    }
    return std::string(bytes);
}

// Bytes that never end an atom or change its bracket depth.
constexpr auto kAtomByte = [] {
    std::array<bool, 256> table{};
    for (std::size_t c = 0; c < 256; ++c) table[c] = true;
    for (const unsigned char c : {' ', '(', ')', '\r', '\n', '[', ']'}) table[c] = false;
    return table;
}();

bool isNilWord(std::string_view word) {
    return word.size() == 3 && (word[0] | 0x20) == 'n' && (word[1] | 0x20) == 'i' && (word[2] | 0x20) == 'l';
}

}  // namespace

void IMAPTokenizer::skipSpaces() {
    while (pos < b.size() && b[pos] == ' ') ++pos;
}

std::expected<IMAPValue, IMAPParseError> IMAPTokenizer::readValue() {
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

std::expected<IMAPValue, IMAPParseError> IMAPTokenizer::readQuoted() {
    ++pos;  // the opening quote
    const std::size_t start = pos;
    const char* const data = b.data();
    // Fast path: no backslash before the closing quote, so the bytes are taken in one piece.
    if (const void* quote = std::memchr(data + start, '"', b.size() - start)) {
        const auto end = static_cast<std::size_t>(static_cast<const char*>(quote) - data);
        if (std::memchr(data + start, '\\', end - start) == nullptr) {
            pos = end + 1;
            return IMAPValue::string(std::string(b.substr(start, end - start)));
        }
    }
    std::string collected;
    while (pos < b.size()) {
        const char c = b[pos];
        if (c == '"') {
            ++pos;
            return IMAPValue::string(std::move(collected));
        }
        if (c == '\\' && pos + 1 < b.size()) {
            collected += b[pos + 1];
            pos += 2;
            continue;
        }
        collected += c;
        ++pos;
    }
    return std::unexpected(failure("unterminated quoted string"));
}

std::expected<IMAPValue, IMAPParseError> IMAPTokenizer::readList() {
    if (listDepth >= maxListDepth) return std::unexpected(failure("lists nested too deeply"));
    ++listDepth;
    ++pos;  // the opening parenthesis
    if (items_.capacity() == 0) items_.reserve(64);
    const std::size_t base = items_.size();
    auto fail = [&](IMAPParseError error) {
        items_.resize(base);
        --listDepth;
        return std::unexpected(std::move(error));
    };
    while (true) {
        skipSpaces();
        if (pos >= b.size() || b[pos] == '\r' || b[pos] == '\n') return fail(failure("unterminated list"));
        if (b[pos] == ')') {
            ++pos;
            --listDepth;
            std::vector<IMAPValue> items(
                std::make_move_iterator(items_.begin() + static_cast<std::ptrdiff_t>(base)),
                std::make_move_iterator(items_.end()));
            items_.resize(base);
            return IMAPValue::list(std::move(items));
        }
        auto item = readValue();
        if (!item) return fail(std::move(item.error()));
        items_.push_back(std::move(*item));
    }
}

std::expected<IMAPValue, IMAPParseError> IMAPTokenizer::readLiteral() {
    ++pos;  // the opening brace
    const std::size_t digitsStart = pos;
    while (pos < b.size() && b[pos] >= '0' && b[pos] <= '9') ++pos;
    const std::size_t digits = pos - digitsStart;
    if (digits == 0 || digits > 12) return std::unexpected(failure("bad literal length"));
    std::uint64_t length = 0;
    for (std::size_t i = digitsStart; i < pos; ++i)
        length = length * 10 + static_cast<std::uint64_t>(b[i] - '0');
    if (pos < b.size() && b[pos] == '+') ++pos;
    if (pos >= b.size() || b[pos] != '}') return std::unexpected(failure("bad literal"));
    ++pos;
    if (pos < b.size() && b[pos] == '\r') ++pos;
    if (pos < b.size() && b[pos] == '\n') ++pos;
    if (b.size() - pos < length) return std::unexpected(failure("short literal"));
    const auto count = static_cast<std::size_t>(length);
    IMAPValue value = IMAPValue::string(std::string(b.substr(pos, count)));
    pos += count;
    return value;
}

std::expected<IMAPValue, IMAPParseError> IMAPTokenizer::readBareAtom() {
    const std::size_t start = pos;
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
    const std::string_view word = b.substr(start, pos - start);
    if (isNilWord(word)) return IMAPValue::nil();
    return IMAPValue::atom(atomText(word));
}

std::expected<std::string, IMAPParseError> IMAPTokenizer::readAtom() {
    auto value = readValue();
    if (!value) return std::unexpected(std::move(value.error()));
    if (auto* atom = value->as<IMAPValue::Atom>()) return std::move(atom->text);
    if (const auto* string = value->as<IMAPValue::String>()) return IMAPValue::decodeText(string->bytes);
    return std::unexpected(failure("expected atom"));
}

std::optional<std::string> IMAPTokenizer::readResponseCode() {
    skipSpaces();
    if (pos >= b.size() || b[pos] != '[') return std::nullopt;
    const std::size_t start = pos + 1;
    int depth = 1;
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
    return static_cast<std::uint8_t>(b[i]);
}

}  // namespace corvane
