#pragma once
// What the Accounts widget shows: one row per account (four in the small size, five in the
// medium one) with its colour ring, name and unread count. Clicking anywhere opens the inbox.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MessageList/InkAppearance.h"
#include "core/WidgetFamily.h"

namespace corvane {

struct WidgetSnapshot;
class WidgetWording;

struct AccountsContent {
    struct Row {
        std::string id;
        std::string name;
        std::string count;
        std::uint32_t ringColor = 0;
        std::uint32_t countColor = 0;  // primary when there is unread mail, else secondary
        std::string accessibilityLabel;
    };

    static constexpr std::string_view title = "Accounts";

    bool showsNotice = false;
    std::vector<Row> rows;
    std::string link;

    static std::size_t rowLimit(WidgetFamily family) { return family == WidgetFamily::medium ? 5 : 4; }

    static AccountsContent make(const WidgetSnapshot& snapshot, WidgetFamily family, InkAppearance appearance,
                                const WidgetWording& wording);
};

}  // namespace corvane
