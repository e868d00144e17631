#pragma once
// A value read by IMAPTokenizer::readView() without building an IMAPValue tree: atoms, strings
// and literals refer to the frame's bytes (a quoted string with escapes to the tokenizer's own
// copy), and a list's items lie side by side in the tokenizer's node array. It answers the same
// queries as IMAPValue, so the FETCH, envelope and body-structure readers run on either, and
// value() turns it into an IMAPValue.
//
// A view lives as long as the frame and the tokenizer that read it, and only until that
// tokenizer's next read.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Protocols/IMAPValue.h"

namespace corvane {

class IMAPValueView {
public:
    enum class Kind : std::uint8_t { atom, string, list, nil };

    // Where a tokenizer keeps what its views refer to; reused from read to read.
    struct Node {
        std::uint64_t start = 0;   // atom or string: offset of the bytes; list: index of the first item
        std::uint64_t length = 0;  // atom or string: byte count; list: item count
        Kind kind = Kind::nil;
        bool copied = false;  // the bytes are in Storage::copies rather than in the frame
    };
    struct Storage {
        std::string_view frame;
        bool frameIsAscii = false;  // then no text taken from the frame needs decoding
        std::vector<Node> nodes;  // every list's items contiguous; a read's value is the last node
        std::vector<Node> open;   // items of the lists still being read, innermost last
        std::string copies;       // quoted strings whose escapes were removed
    };

    // The items of a list, by index.
    class List {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = IMAPValueView;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = IMAPValueView;

            iterator(const Storage* storage, std::size_t index) : storage_(storage), index_(index) {}
            IMAPValueView operator*() const { return IMAPValueView(storage_, index_); }
            iterator& operator++() {
                ++index_;
                return *this;
            }
            iterator operator++(int) {
                iterator old = *this;
                ++index_;
                return old;
            }
            friend bool operator==(const iterator&, const iterator&) = default;

        private:
            const Storage* storage_;
            std::size_t index_;
        };

        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        IMAPValueView operator[](std::size_t index) const { return IMAPValueView(storage_, first_ + index); }
        IMAPValueView front() const { return (*this)[0]; }
        iterator begin() const { return iterator(storage_, first_); }
        iterator end() const { return iterator(storage_, first_ + count_); }

    private:
        friend class IMAPValueView;
        List(const Storage* storage, std::size_t first, std::size_t count)
            : storage_(storage), first_(first), count_(count) {}

        const Storage* storage_;
        std::size_t first_;
        std::size_t count_;
    };

    IMAPValueView(const Storage* storage, std::size_t index) : storage_(storage), index_(index) {}

    Kind kind() const { return node().kind; }
    bool isNil() const { return kind() == Kind::nil; }
    // An atom's bytes as received (not yet checked as UTF-8) or a string's bytes; empty for the
    // other cases.
    std::string_view raw() const {
        const Node& n = node();
        if (n.kind != Kind::atom && n.kind != Kind::string) return {};
        const std::string_view source = n.copied ? std::string_view(storage_->copies) : storage_->frame;
        return source.substr(static_cast<std::size_t>(n.start), static_cast<std::size_t>(n.length));
    }
    // The items of a list; nothing for the other cases.
    std::optional<List> listItems() const {
        const Node& n = node();
        if (n.kind != Kind::list) return std::nullopt;
        return List(storage_, static_cast<std::size_t>(n.start), static_cast<std::size_t>(n.length));
    }

    // As IMAPValue::textView: an atom's text or a string's bytes by the text rule, without a copy
    // where the bytes are already the text; nothing for NIL and lists.
    std::optional<std::string_view> textView(std::string& scratch) const {
        const Node& n = node();
        if (n.kind != Kind::atom && n.kind != Kind::string) return std::nullopt;
        if (!n.copied && storage_->frameIsAscii) {
            return storage_->frame.substr(static_cast<std::size_t>(n.start), static_cast<std::size_t>(n.length));
        }
        return decodedText(scratch);
    }
    // As IMAPValue::stringValue and IMAPValue::bytes.
    std::optional<std::string> stringValue() const;
    std::optional<std::string> bytes() const;

    // The same value as an IMAPValue (atoms with ill-formed UTF-8 repaired).
    IMAPValue value() const;

private:
    std::optional<std::string_view> decodedText(std::string& scratch) const;
    const Node& node() const { return storage_->nodes[index_]; }

    const Storage* storage_;
    std::size_t index_;
};

}  // namespace corvane
