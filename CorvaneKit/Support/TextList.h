#pragma once
// A list of texts packed into one heap block (PackedText lengths, then the bytes): 8 bytes inline
// and one allocation for the whole list, where a std::vector<std::string> takes a 32-byte string
// per entry and often a block per entry as well. For lists written once and read often, such as
// a message's References. Reads as a sequence of std::string_view; converts to and from
// std::vector<std::string>.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Json.h"
#include "Support/PackedBytes.h"
#include "Support/PackedText.h"

namespace corvane {

class TextList {
public:
    // One packed text, read as a view into the list.
    struct Entry {
        using value_type = std::string_view;
        static std::string_view read(PackedText::Reader& in) { return in.text(); }
        static void skip(PackedText::Reader& in) { in.text(); }
    };
    using iterator = PackedText::Iterator<Entry>;
    using const_iterator = iterator;
    using value_type = std::string_view;

    TextList() = default;
    TextList(const std::vector<std::string>& texts);
    TextList(std::initializer_list<std::string_view> texts);

    bool empty() const { return bytes_.empty(); }
    std::size_t size() const;
    iterator begin() const { return iterator(bytes_.view(), 0); }
    iterator end() const { return iterator(bytes_.view(), bytes_.view().size()); }
    const std::string_view front() const { return *begin(); }
    const std::string_view back() const;
    // Walks from the first text; throws std::out_of_range past the end.
    const std::string_view at(std::size_t index) const;
    const std::string_view operator[](std::size_t index) const { return at(index); }

    std::vector<std::string> vector() const;
    explicit operator std::vector<std::string>() const { return vector(); }

    friend bool operator==(const TextList&, const TextList&) = default;
    friend bool operator==(const TextList& list, const std::vector<std::string>& texts);

private:
    friend struct std::hash<TextList>;
    PackedBytes bytes_;
};

// An array of strings, as std::vector<std::string> is written.
template <>
struct JsonCodec<TextList> {
    static void write(const JsonWriter& out, const TextList& value);
    static JsonResult<TextList> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::TextList> {
    std::size_t operator()(const corvane::TextList& list) const noexcept;
};
