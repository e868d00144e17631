/*
 * Looks up and edits the tab corrections, which sit in two maps: one keyed by the whole normalised
 * address, one by the domain taken from it. Lookup and change both run the address through
 * normalizedAddress first, so the key that set stores is the key that tab later searches for. The
 * JSON codec and the hash at the end cover both maps, the same state that equality compares.
 */
#include "Triage/TabOverrides.h"

#include "MIME/NormalizedAddress.h"
#include "Support/HashCombine.h"

namespace corvane {

namespace {

// The text after the last "@", or the whole address without one.
std::string domainOf(const std::string& address) {
    const std::size_t at = address.rfind('@');
    return at == std::string::npos ? address : address.substr(at + 1);
}

}  // namespace

std::optional<InboxTab> TabOverrides::tab(std::string_view address) const {
    const auto normalized = normalizedAddress(address);
    if (!normalized) return std::nullopt;
    return tabForNormalized(*normalized);
}

std::optional<InboxTab> TabOverrides::tabForNormalized(const std::string& address) const {
    if (const auto found = senders.find(address); found != senders.end()) return found->second;
    // Spares building the domain string when no domain has a correction.
    if (domains.empty()) return std::nullopt;
    if (const auto found = domains.find(domainOf(address)); found != domains.end()) return found->second;
    return std::nullopt;
}

void TabOverrides::set(std::optional<InboxTab> tab, std::string_view address, bool wholeDomain) {
    const auto normalized = normalizedAddress(address);
    if (!normalized) return;
    if (!wholeDomain) {
        if (tab)
            senders.insert_or_assign(*normalized, *tab);
        else
            senders.erase(*normalized);
        return;
    }
    const std::string domain = domainOf(*normalized);
    if (tab)
        domains.insert_or_assign(domain, *tab);
    else
        domains.erase(domain);
    // tabForNormalized asks the senders first, so an entry left here would hide the domain's new
    // tab. It goes on removal too: clearing the domain leaves this sender with no correction at
    // all, while other senders of the domain keep theirs.
    senders.erase(*normalized);
}

void JsonCodec<TabOverrides>::write(const JsonWriter& out, const TabOverrides& value) {
    out.object().set("domains", value.domains).set("senders", value.senders);
}

JsonResult<TabOverrides> JsonCodec<TabOverrides>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    TabOverrides value;
    object.required("domains", value.domains).required("senders", value.senders);
    return object.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::TabOverrides>::operator()(const corvane::TabOverrides& value) const noexcept {
    using corvane::hashCombine;
    // Equal values must hash alike, and they do because std::map iterates in key order whatever
    // the order of insertion. Mixing in both sizes marks where the senders end and the domains
    // begin.
    std::size_t seed = value.senders.size();
    for (const auto& [key, tab] : value.senders) {
        hashCombine(seed, std::hash<std::string>{}(key));
        hashCombine(seed, std::hash<corvane::InboxTab>{}(tab));
    }
    hashCombine(seed, value.domains.size());
    for (const auto& [key, tab] : value.domains) {
        hashCombine(seed, std::hash<std::string>{}(key));
        hashCombine(seed, std::hash<corvane::InboxTab>{}(tab));
    }
    return seed;
}
