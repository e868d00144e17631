#pragma once
// Texts and numbers packed one after another into a string, for the records a header sync keeps
// per message (body structures, envelope address lists): one allocation holds what separate
// strings, maps and vectors spread over dozens. Lengths and counts are LEB128; a signed number is
// zigzag LEB128; an optional text is 0 when absent, else its length + 1. The reader trusts its
// bytes: it reads only what the put functions wrote.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::PackedText {

inline void putLength(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

inline void putNumber(std::string& out, std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    putLength(out, (bits << 1) ^ (value < 0 ? ~std::uint64_t{0} : 0));
}

inline void putText(std::string& out, std::string_view text) {
    putLength(out, text.size());
    out.append(text);
}

inline void putOptional(std::string& out, std::optional<std::string_view> text) {
    if (!text) {
        putLength(out, 0);
        return;
    }
    putLength(out, text->size() + 1);
    out.append(*text);
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return at_ >= bytes_.size(); }
    std::size_t position() const { return at_; }
    char peek() const { return bytes_[at_]; }
    char byte() { return bytes_[at_++]; }
    // The bytes read from `start` up to here.
    std::string_view since(std::size_t start) const { return bytes_.substr(start, at_ - start); }

    std::uint64_t length() {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const auto next = static_cast<unsigned char>(bytes_[at_++]);
            value |= static_cast<std::uint64_t>(next & 0x7F) << shift;
            if (next < 0x80) return value;
        }
    }
    std::int64_t number() {
        const std::uint64_t zigzag = length();
        return static_cast<std::int64_t>((zigzag >> 1) ^ (~(zigzag & 1) + 1));
    }
    std::string_view text() { return take(static_cast<std::size_t>(length())); }
    std::optional<std::string_view> optional() {
        const std::uint64_t marked = length();
        if (marked == 0) return std::nullopt;
        return take(static_cast<std::size_t>(marked - 1));
    }

private:
    std::string_view take(std::size_t count) {
        const std::string_view taken = bytes_.substr(at_, count);
        at_ += count;
        return taken;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace corvane::PackedText

namespace corvane::PackedText {

// A forward iterator over entries packed one after another. `Entry` reads one entry
// (`static value_type read(Reader&)`) and steps over one (`static void skip(Reader&)`); each
// entry is read afresh when dereferenced.
template <class Entry>
class Iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = typename Entry::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = value_type;

    Iterator() = default;
    Iterator(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    value_type operator*() const {
        Reader in(bytes_.substr(at_));
        return Entry::read(in);
    }
    Iterator& operator++() {
        Reader in(bytes_.substr(at_));
        Entry::skip(in);
        at_ += in.position();
        return *this;
    }
    Iterator operator++(int) {
        Iterator old = *this;
        ++*this;
        return old;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace corvane::PackedText
