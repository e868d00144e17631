#pragma once
// What the Unread widget shows: the total, one dot per account (at most eight) and the label a
// screen reader speaks. Clicking anywhere opens the inbox.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MessageList/InkAppearance.h"

namespace corvane {

struct WidgetSnapshot;
class WidgetWording;

struct UnreadContent {
    static constexpr std::size_t maximumDots = 8;

    struct Dot {
        std::uint32_t color = 0;
        bool filled = false;  // the account has unread mail; else only the ring is drawn
        friend bool operator==(const Dot&, const Dot&) = default;
    };

    static constexpr std::string_view title = "Unread";

    bool showsNotice = false;
    std::string count;
    std::vector<Dot> dots;
    std::string accessibilityLabel;
    std::string link;

    static UnreadContent make(const WidgetSnapshot& snapshot, InkAppearance appearance, const WidgetWording& wording);
};

}  // namespace corvane
