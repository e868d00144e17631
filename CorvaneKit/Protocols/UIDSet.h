#pragma once
// The compact sequence-set text of a list of UIDs: duplicates dropped, sorted, runs of
// consecutive numbers written first:last, pieces joined by commas (5 3 4 9 9 10 1 gives
// "1,3:5,9:10"). One UID command always carries the whole set.
#include <cstdint>
#include <span>
#include <string>

namespace corvane {

class UIDSet {
public:
    explicit UIDSet(std::span<const std::uint32_t> uids);

    // Empty for an empty list.
    const std::string& text() const { return text_; }
    bool isEmpty() const { return text_.empty(); }

    friend bool operator==(const UIDSet&, const UIDSet&) = default;

private:
    std::string text_;
};

}  // namespace corvane
