/*
 * Maps the two library pages to and from their text and gives each its row limit.
 */
#include "Store/LibraryPage.h"

#include <array>

namespace corvane {

namespace {

constexpr std::array<LibraryPage, 2> kAllCases{LibraryPage::subscriptions, LibraryPage::attachments};

}  // namespace

std::string_view LibraryPage::rawValue() const {
    switch (value_) {
        case subscriptions:
            return "subscriptions";
        case attachments:
            return "attachments";
    }
    // Reached only when value_ holds neither enumerator, which a cast to Value could produce.
    return "subscriptions";
}

std::optional<LibraryPage> LibraryPage::fromRawValue(std::string_view text) {
    // The match is exact, so "Attachments" gives nullopt.
    for (LibraryPage page : kAllCases)
        if (page.rawValue() == text) return page;
    return std::nullopt;
}

std::span<const LibraryPage> LibraryPage::allCases() { return kAllCases; }

std::int64_t LibraryPage::limit() const { return value_ == attachments ? 2000 : 5000; }

}  // namespace corvane
