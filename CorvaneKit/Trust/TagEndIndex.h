#pragma once
// The first ">" outside a quoted value from a position (the tag-end rule of the HTML scanners),
// for walks that ask at many positions. A plain scan answers each question; once a scan runs off
// the end (a stray "<" or an unclosed quote), the whole answer table is built in one backward
// pass, so that a text full of unterminated tags still costs linear time instead of one scan to
// the end per "<".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane {

class TagEndIndex {
public:
    explicit TagEndIndex(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::size_t> tagEnd(std::size_t from);

private:
    void buildTable();

    std::string_view bytes_;
    // For each position, the answer plus one (0: none); built on the first scan that fails.
    std::vector<std::uint32_t> table_;
    bool built_ = false;
};

}  // namespace corvane
