#pragma once
// The "Needs Reply" pill's tooltip: it names the key the layout in force gives "Doesn’t Need a
// Reply", when it gives one.
#include <string>
#include <string_view>

namespace corvane {

struct NeedsReplyChip {
    // `key`: the layout's key text for the action, empty without one.
    static std::string help(std::string_view key);
};

}  // namespace corvane
