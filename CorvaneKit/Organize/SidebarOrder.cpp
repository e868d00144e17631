/*
 * Works out a list after some of its items move, keeps the result as the sidebar's order, and
 * codes and hashes that order.
 */
#include "Organize/SidebarOrder.h"

#include "Support/HashCombine.h"

namespace corvane {

// destination is a gap counted in the list before the move. Offsets past the end match nothing,
// and moved keys keep their relative order.
std::vector<std::string> movedItems(const std::vector<std::string>& keys,
                                    const std::set<std::size_t>& offsets, std::size_t destination) {
    std::vector<std::string> moved;
    std::vector<std::string> remaining;
    std::size_t below = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (offsets.contains(i)) {
            moved.push_back(keys[i]);
            if (i < destination) ++below;
        } else {
            remaining.push_back(keys[i]);
        }
    }
    // Keys taken from below the gap shift it down: moving offset 0 of A B C D to 3 leaves B C D,
    // inserts at 3 - 1 = 2 and gives B C A D. A destination past the end appends.
    const std::size_t insertion = std::min(destination - std::min(destination, below), remaining.size());
    remaining.insert(remaining.begin() + static_cast<std::ptrdiff_t>(insertion), moved.begin(), moved.end());
    return remaining;
}

void SidebarOrder::move(const std::vector<std::string>& displayed, const std::set<std::size_t>& offsets,
                        std::size_t destination) {
    // Replaces ids entirely, so a stored id that is not in displayed is dropped.
    ids = movedItems(displayed, offsets, destination);
}

void JsonCodec<SidebarOrder>::write(const JsonWriter& out, const SidebarOrder& value) {
    out.object().set("ids", value.ids);
}

JsonResult<SidebarOrder> JsonCodec<SidebarOrder>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    SidebarOrder value;
    object.required("ids", value.ids);
    return object.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::SidebarOrder>::operator()(const corvane::SidebarOrder& value) const noexcept {
    std::size_t seed = std::hash<std::size_t>{}(value.ids.size());
    for (const std::string& id : value.ids) corvane::hashCombine(seed, std::hash<std::string>{}(id));
    return seed;
}
