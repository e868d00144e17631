#pragma once
// One step that turns the list's previous lines into its next ones, in the list model's terms:
// rows removed, inserted or moved (rows [from, from+count) go before row `to`, counted before the
// move). Steps apply one after the other, each on the result of the steps before it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct ListChange {
    enum class Kind : std::uint8_t { remove, insert, move };
    Kind kind = Kind::insert;
    std::size_t from = 0;
    std::size_t count = 0;
    std::size_t to = 0;  // moves only

    friend bool operator==(const ListChange&, const ListChange&) = default;

    // The steps from `before` to `after` (both lists of distinct keys): removals first, bottom
    // up, then top down the insertions and moves. Lines whose order among each other is kept
    // (the longest such run) never move. None when more than `moveLimit` moves would be needed:
    // the caller rebuilds the whole list instead; so also when more than `stepLimit` steps
    // would be needed, found out before the work they would take.
    static std::optional<std::vector<ListChange>> between(const std::vector<std::string>& before,
                                                          const std::vector<std::string>& after,
                                                          std::size_t moveLimit,
                                                          std::size_t stepLimit = SIZE_MAX);
    // As above, on keys the caller keeps.
    static std::optional<std::vector<ListChange>> between(std::span<const std::string_view> before,
                                                          std::span<const std::string_view> after,
                                                          std::size_t moveLimit,
                                                          std::size_t stepLimit = SIZE_MAX);
};

}  // namespace corvane
