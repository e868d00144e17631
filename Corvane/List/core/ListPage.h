#pragma once
// The two pages the list's view menu opens in a sheet over the main window: subscriptions and
// attachments. Their raw names are what the menu and the sheet pass around.
#include <optional>
#include <string_view>

namespace corvane {

enum class ListPage { subscriptions, attachments };

struct ListPages {
    // "subscriptions" or "attachments".
    static std::string_view rawValue(ListPage page);
    // The page named exactly (case matters); none for any other name.
    static std::optional<ListPage> from(std::string_view raw);
};

}  // namespace corvane
