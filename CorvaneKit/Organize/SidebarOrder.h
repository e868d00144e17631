#pragma once
// The user's own arrangement of a sidebar list, kept as the items' text keys, with the two list
// helpers behind every order of the sidebar and the profile book: arranging items by an order,
// and turning a drag of some items into the new order of keys.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Support/Json.h"

namespace corvane {

// The items stably sorted by `order`: items whose key is in it first, by the position of the
// key's first occurrence there; the others after them in their given order. Nothing is added or
// dropped; keys of the order that match no item do nothing.
template <class T, class KeyOf>
std::vector<T> sortedByOrder(std::vector<T> items, const std::vector<std::string>& order, KeyOf&& keyOf) {
    std::unordered_map<std::string_view, std::size_t> rank;
    for (std::size_t i = 0; i < order.size(); ++i) rank.try_emplace(order[i], i);
    std::vector<std::size_t> ranks(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto found = rank.find(std::string_view(std::invoke(keyOf, items[i])));
        ranks[i] = found == rank.end() ? order.size() : found->second;
    }
    std::vector<std::size_t> positions(items.size());
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    std::stable_sort(positions.begin(), positions.end(),
                     [&](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const std::size_t position : positions) sorted.push_back(std::move(items[position]));
    return sorted;
}

// The keys with those at `offsets` taken out (in ascending offset order) and put back as one
// block before the key that stood at `destination` (the end when it is the list's length). The
// insertion point is `destination` less the moved offsets below it, held within the remaining
// list. Offsets outside the list are ignored.
std::vector<std::string> movedItems(const std::vector<std::string>& keys,
                                    const std::set<std::size_t>& offsets, std::size_t destination);

struct SidebarOrder {
    std::vector<std::string> ids;  // item keys, first = top; may name absent items, may repeat

    // sortedByOrder with this order's kind of keys: "filter:" + a smart mailbox id, "pin:" + a
    // pin id, "toReply"; an account's or a profile's UUID text.
    template <class T, class KeyOf>
    static std::vector<T> ordered(std::vector<T> items, const std::vector<std::string>& ids, KeyOf&& keyOf) {
        return sortedByOrder(std::move(items), ids, std::forward<KeyOf>(keyOf));
    }

    // Records a drag in the displayed list: `ids` becomes the displayed keys in their new order
    // (keys that are not displayed are dropped).
    void move(const std::vector<std::string>& displayed, const std::set<std::size_t>& offsets,
              std::size_t destination);

    friend bool operator==(const SidebarOrder&, const SidebarOrder&) = default;
};

// {"ids": [...]}; "ids" required.
template <>
struct JsonCodec<SidebarOrder> {
    static void write(const JsonWriter& out, const SidebarOrder& value);
    static JsonResult<SidebarOrder> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::SidebarOrder> {
    std::size_t operator()(const corvane::SidebarOrder& value) const noexcept;
};
