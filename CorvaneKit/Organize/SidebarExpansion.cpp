/*
 * Answers whether a sidebar entry is open by looking for a stored choice first and falling back to
 * a default. An entry without a stored choice keeps following its default, which for accounts
 * changes with their number and the selection. Accounts are keyed by UUID text, so prune()
 * converts its set to text before comparing.
 */
#include "Organize/SidebarExpansion.h"

#include "Support/HashCombine.h"

namespace corvane {

bool SidebarExpansion::isAccountExpanded(const Uuid& account, std::int64_t accountCount,
                                         const std::optional<Uuid>& selectedAccountID) const {
    // A stored false wins too, even for the selected account. Without a choice, 5 accounts are all
    // open; with 6 only the selected one is, and an empty selection equals no account.
    if (const auto stored = accounts.find(account.string()); stored != accounts.end()) return stored->second;
    if (accountCount <= autoExpandLimit) return true;
    return selectedAccountID == account;
}

void SidebarExpansion::setAccount(const Uuid& account, bool expanded) {
    accounts.insert_or_assign(account.string(), expanded);
}

void SidebarExpansion::setAccounts(const std::vector<Uuid>& list, bool expanded) {
    for (const Uuid& account : list) setAccount(account, expanded);
}

bool SidebarExpansion::isSectionExpanded(std::string_view section) const {
    const auto stored = sections.find(std::string(section));
    return stored == sections.end() || stored->second;
}

void SidebarExpansion::setSection(std::string_view section, bool expanded) {
    sections.insert_or_assign(std::string(section), expanded);
}

// An empty set forgets every account choice; sections are left alone.
void SidebarExpansion::prune(const std::set<Uuid>& keeping) {
    std::set<std::string> keys;
    for (const Uuid& account : keeping) keys.insert(account.string());
    std::erase_if(accounts, [&](const auto& entry) { return !keys.contains(entry.first); });
}

void JsonCodec<SidebarExpansion>::write(const JsonWriter& out, const SidebarExpansion& value) {
    out.object().set("accounts", value.accounts).set("sections", value.sections);
}

JsonResult<SidebarExpansion> JsonCodec<SidebarExpansion>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    SidebarExpansion value;
    object.required("accounts", value.accounts).required("sections", value.sections);
    return object.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::SidebarExpansion>::operator()(
    const corvane::SidebarExpansion& value) const noexcept {
    std::size_t seed = 0;
    for (const auto* map : {&value.accounts, &value.sections}) {
        // Mixing in each map's size marks where accounts end, so the same entry feeds a different
        // sequence in accounts than in sections.
        corvane::hashCombine(seed, map->size());
        for (const auto& [key, expanded] : *map) {
            corvane::hashCombine(seed, std::hash<std::string>{}(key));
            corvane::hashCombine(seed, std::hash<bool>{}(expanded));
        }
    }
    return seed;
}
