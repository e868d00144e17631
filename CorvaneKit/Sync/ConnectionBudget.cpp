#include "Sync/ConnectionBudget.h"

#include <array>
#include <utility>

#include "Support/Text.h"

namespace corvane::ConnectionBudget {

namespace {

struct Family {
    std::string_view name;
    std::array<std::string_view, 3> suffixes;  // empty ones unused
};

// Tested in this order. A plain suffix test, as the families are only a budget hint.
constexpr std::array<Family, 5> kFamilies{{
    {"google", {"gmail.com", "googlemail.com", "google.com"}},
    {"microsoft", {"outlook.com", "office365.com", "hotmail.com"}},
    {"icloud", {"mail.me.com", "icloud.com", ""}},
    {"yahoo", {"yahoo.com", "aol.com", ""}},
    {"fastmail", {"fastmail.com", "", ""}},
}};

}  // namespace

std::string family(std::string_view host) {
    std::string lower = text::lowercased(host);
    for (const Family& family : kFamilies) {
        for (std::string_view suffix : family.suffixes) {
            if (!suffix.empty() && lower.ends_with(suffix)) return std::string(family.name);
        }
    }
    return lower;
}

int limit(std::string_view host) {
    const std::string name = family(host);
    if (name == "google") return 15;
    if (name == "microsoft") return 16;
    if (name == "icloud" || name == "yahoo") return 10;
    return 8;
}

}  // namespace corvane::ConnectionBudget
