#pragma once
// A cursor over DER bytes that reads one element (tag, length, content) at a time. Only what the
// certificate summary needs: single-byte tags, short and long definite lengths of 1 to 4 bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvane {

struct DERReader {
    struct Element {
        std::uint8_t tag = 0;
        std::size_t contentStart = 0;  // offsets into `bytes`
        std::size_t contentEnd = 0;    // exclusive
        friend bool operator==(const Element&, const Element&) = default;
    };

    std::vector<std::uint8_t> bytes;  // the reader's own copy
    std::size_t offset = 0;

    DERReader() = default;
    explicit DERReader(std::span<const std::uint8_t> data) : bytes(data.begin(), data.end()) {}

    // The element at `offset`, moving `offset` past it; nullopt (offset unchanged) when no
    // well-formed element starts there. Non-minimal lengths are accepted; the indefinite form
    // and lengths of 5 bytes or more are not.
    std::optional<Element> next();

    // The same rule on any byte range, for walking nested content in place: reads the element at
    // `offset` of `data` and moves `offset` past it.
    static std::optional<Element> readElement(std::span<const std::uint8_t> data, std::size_t& offset);
};

}  // namespace corvane
