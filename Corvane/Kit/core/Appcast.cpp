/*
 * Turns the update feed into a list of usable items and picks the newest one. parse() finds the
 * channel, item() reads each entry through the small lookup helpers, and newestAbove() compares
 * what was kept. Missing and blank text both come back from the helpers as an empty string, which
 * is what the fallbacks and the final rejection test for.
 */
#include "Kit/core/Appcast.h"

#include <charconv>

#include "Kit/core/UpdateVersion.h"
#include "Support/MiniXML.h"
#include "Support/Text.h"

namespace corvane {

namespace {

std::string_view localName(std::string_view name) {
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

const MiniXML::Element* child(const MiniXML::Element& element, std::string_view name) {
    for (const auto& candidate : element.children)
        if (localName(candidate.name) == name) return &candidate;
    return nullptr;
}

std::string childText(const MiniXML::Element& element, std::string_view name) {
    const auto* found = child(element, name);
    return found ? std::string(text::trimWhitespaceAndNewlines(found->rawText)) : std::string();
}

std::string attribute(const MiniXML::Element& element, std::string_view name) {
    for (const auto& [key, value] : element.attributes)
        if (localName(key) == name) return std::string(text::trimWhitespaceAndNewlines(value));
    return {};
}

std::optional<Appcast::Item> item(const MiniXML::Element& element) {
    const auto* enclosure = child(element, "enclosure");
    if (!enclosure) return std::nullopt;
    Appcast::Item item;
    item.title = childText(element, "title");
    item.url = attribute(*enclosure, "url");
    item.edSignature = attribute(*enclosure, "edSignature");
    item.version = attribute(*enclosure, "version");
    // The enclosure's attribute wins; an element of the same name in the item is the fallback.
    if (item.version.empty()) item.version = childText(element, "version");
    item.displayVersion = attribute(*enclosure, "shortVersionString");
    if (item.displayVersion.empty()) item.displayVersion = childText(element, "shortVersionString");
    if (item.displayVersion.empty()) item.displayVersion = item.version;
    const std::string length = attribute(*enclosure, "length");
    std::uint64_t bytes = 0;
    // The whole text must be a number that fits 64 bits: "12a", an empty text or an overflow
    // leaves length unset, yet the item can still be kept.
    if (auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), bytes);
        error == std::errc() && end == length.data() + length.size() && !length.empty())
        item.length = bytes;
    if (item.url.empty() || item.version.empty() || item.edSignature.empty()) return std::nullopt;
    return item;
}

}  // namespace

std::optional<Appcast> Appcast::parse(std::string_view text) {
    const auto root = MiniXML::parse(text);
    if (!root) return std::nullopt;
    Appcast appcast;
    // The root may itself be the channel, or hold it as a child, as an rss element does.
    const MiniXML::Element* channel = localName(root->name) == "channel" ? &*root : child(*root, "channel");
    // XML without a channel gives an empty list, not the nothing that marks unreadable text.
    if (!channel) return appcast;
    for (const auto& element : channel->children) {
        if (localName(element.name) != "item") continue;
        if (auto parsed = item(element)) appcast.items.push_back(std::move(*parsed));
    }
    return appcast;
}

const Appcast::Item* Appcast::newestAbove(std::string_view currentVersion) const {
    const Item* best = nullptr;
    for (const auto& candidate : items) {
        if (UpdateVersion::compare(candidate.version, currentVersion) <= 0) continue;
        // Strictly greater, so the earlier of two equal versions in the feed stays. The returned
        // pointer leads into items and is valid only while that vector is unchanged.
        if (!best || UpdateVersion::compare(candidate.version, best->version) > 0) best = &candidate;
    }
    return best;
}

}  // namespace corvane
