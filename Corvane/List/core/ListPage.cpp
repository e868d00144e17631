/*
 * Turns a page into its raw name and back, with the reverse lookup comparing against rawValue so
 * both directions agree.
 */
#include "List/core/ListPage.h"

namespace corvane {

std::string_view ListPages::rawValue(ListPage page) {
    return page == ListPage::subscriptions ? "subscriptions" : "attachments";
}

std::optional<ListPage> ListPages::from(std::string_view raw) {
    for (const auto page : {ListPage::subscriptions, ListPage::attachments})
        if (rawValue(page) == raw) return page;
    return std::nullopt;
}

}  // namespace corvane
