#pragma once
// Which sidebar accounts and sections the user expanded or collapsed. Without a stored choice a
// section shows expanded, and so does an account while the sidebar lists at most five of them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct SidebarExpansion {
    static constexpr std::int64_t autoExpandLimit = 5;

    std::map<std::string, bool> accounts;  // by the account's UUID text
    std::map<std::string, bool> sections;  // "inboxes", "favorites", "accounts"

    // The stored choice; else expanded while at most autoExpandLimit accounts are listed; else
    // only the account of the selected mailbox.
    bool isAccountExpanded(const Uuid& account, std::int64_t accountCount,
                           const std::optional<Uuid>& selectedAccountID) const;
    void setAccount(const Uuid& account, bool expanded);
    void setAccounts(const std::vector<Uuid>& accounts, bool expanded);
    // The stored choice, or true.
    bool isSectionExpanded(std::string_view section) const;
    void setSection(std::string_view section, bool expanded);
    // Forgets the choices of every other account.
    void prune(const std::set<Uuid>& keeping);

    friend bool operator==(const SidebarExpansion&, const SidebarExpansion&) = default;
};

// {"accounts": {...}, "sections": {...}}, both always written.
template <>
struct JsonCodec<SidebarExpansion> {
    static void write(const JsonWriter& out, const SidebarExpansion& value);
    static JsonResult<SidebarExpansion> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::SidebarExpansion> {
    std::size_t operator()(const corvane::SidebarExpansion& value) const noexcept;
};
