#include "MailStore/core/TriageToast.h"

#include <array>
#include <string_view>
#include <utility>

namespace corvane {

std::string undoActionName(const TriageToast& toast) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> names{{
        {"archivebox", "Archive"},
        {"trash", "Move to Trash"},
        {"moon.zzz", "Snooze"},
        {"star.fill", "Star"},
        {"star.slash", "Unstar"},
        {"envelope.open", "Mark as Read"},
        {"envelope.badge", "Mark as Unread"},
        {"xmark.bin", "Move to Junk"},
        {"checkmark.shield", "Not Junk"},
        {"folder", "Move"},
        {"paperplane", "Send"},
        {"clock", "Send Later"},
        {"pin", "Pin"},
        {"pin.slash", "Unpin"},
        {"bell.slash", "Mute"},
        {"hand.raised", "Block"},
        {"checkmark.seal", "Allow"},
        {"checkmark.bubble", "Doesn’t Need a Reply"},
    }};
    for (const auto& [symbol, name] : names)
        if (toast.symbol == symbol) return std::string(name);
    return "Last Action";
}

}  // namespace corvane
