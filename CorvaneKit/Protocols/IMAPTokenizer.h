#pragma once
// A cursor that reads the values of one IMAP response frame from the front. The grammar is a
// tolerant subset of RFC 3501: atoms may carry bracketed sections with spaces inside
// (BODY[HEADER.FIELDS (SUBJECT)]<0> is one atom), any byte may be escaped in a quoted string,
// both literal forms are read, NIL is recognised in any letter case, and atom characters are not
// checked. Only the byte 0x20 counts as a space.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Protocols/IMAPParseError.h"
#include "Protocols/IMAPValue.h"
#include "Protocols/IMAPValueView.h"

namespace corvane {

struct IMAPTokenizer {
    // Lists are read this deep and no deeper, so a hostile server cannot exhaust the stack; a list
    // nested deeper is passed over and reads as an empty list.
    static constexpr int maxListDepth = 100;

    // The frame being read; it must outlive the tokenizer (values copy what they keep).
    std::string_view b;
    // Index of the next unread byte.
    std::size_t pos = 0;
    // Lists open while reading; 0 between top-level values.
    int listDepth = 0;

    explicit IMAPTokenizer(std::string_view bytes) : b(bytes) {}
    IMAPTokenizer(const IMAPTokenizer&) = default;
    IMAPTokenizer(IMAPTokenizer&&) = default;
    IMAPTokenizer& operator=(const IMAPTokenizer&) = default;
    IMAPTokenizer& operator=(IMAPTokenizer&&) = default;
    // Hands its node buffers to the next tokenizer on the same thread.
    ~IMAPTokenizer();
    // A temporary frame would be gone before the first read.
    template <class T>
    requires std::is_same_v<T, std::string>
    explicit IMAPTokenizer(T&&) = delete;

    // One value. A failure leaves the cursor where the failing step stopped.
    std::expected<IMAPValue, IMAPParseError> readValue();
    // The same read without building an IMAPValue: the view refers to the frame and to this
    // tokenizer, and holds only until the tokenizer's next read (or its move or end).
    std::expected<IMAPValueView, IMAPParseError> readView();
    // One value as text: an atom's text or a string's bytes by the text rule. A list or NIL is
    // refused with "expected atom" (and consumed).
    std::expected<std::string, IMAPParseError> readAtom();
    // After spaces, the text between "[" and its matching "]" (nested brackets kept), moving past
    // the "]"; an unclosed bracket runs to the end of the frame. Nothing, with the cursor on the
    // first non-space byte, when no "[" comes next.
    std::optional<std::string> readResponseCode();
    // After spaces, the rest of the frame without its trailing CR and LF bytes, as text; moves to
    // the end.
    std::string restOfLine();
    // True when only spaces remain before a CR, an LF or the end of the frame.
    bool isAtLineEnd() const;
    // The first byte at or after the cursor that is not a space.
    std::optional<std::uint8_t> peekByte() const;

private:
    using Node = IMAPValueView::Node;

    void skipSpaces();
    // Each reader puts the node it read on top of storage_.open.
    std::expected<void, IMAPParseError> readNode();
    std::expected<void, IMAPParseError> readQuoted();
    std::expected<void, IMAPParseError> readList();
    std::expected<void, IMAPParseError> skipDeepList();
    std::expected<void, IMAPParseError> readLiteral();
    std::expected<void, IMAPParseError> readBareAtom();

    // The nodes of the last read; kept between reads so their buffers are reused.
    IMAPValueView::Storage storage_;
};

}  // namespace corvane
