#include "Triage/CodeSettings.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "Platform/DefaultsDomain.h"
#include "Support/HashCombine.h"
#include "Support/Json.h"

namespace corvane {

namespace {
constexpr std::array<CodeSettings::Surface, 4> kSurfaces{
    CodeSettings::Surface::pellory, CodeSettings::Surface::card, CodeSettings::Surface::notification,
    CodeSettings::Surface::off};
constexpr std::array<CodeSettings::Links, 2> kLinks{CodeSettings::Links::verified,
                                                    CodeSettings::Links::never};
constexpr std::array<std::int64_t, 4> kClearChoices{30, 90, 300, 0};

// The value under `key` when it is present, not null and of the right type; nullopt otherwise.
template <class T>
std::optional<T> field(const JsonReader& root, std::string_view key) {
    const auto member = root.member(key);
    if (!member || member->isNull()) return std::nullopt;
    auto value = member->read<T>();
    if (!value) return std::nullopt;
    return std::move(*value);
}
}  // namespace

std::string_view CodeSettings::Surface::rawValue() const {
    switch (value_) {
        case pellory:
            return "pellory";
        case card:
            return "card";
        case notification:
            return "notification";
        case off:
            return "off";
    }
    return "pellory";
}

std::optional<CodeSettings::Surface> CodeSettings::Surface::fromRawValue(std::string_view text) {
    for (const Surface surface : kSurfaces)
        if (surface.rawValue() == text) return surface;
    return std::nullopt;
}

std::span<const CodeSettings::Surface> CodeSettings::Surface::allCases() { return kSurfaces; }

std::string_view CodeSettings::Surface::title() const {
    switch (value_) {
        case pellory:
            return "In Pellory When It's Running";
        case card:
            return "Corvane Code Card";
        case notification:
            return "Notification Only";
        case off:
            return "Off";
    }
    return "In Pellory When It's Running";
}

std::string_view CodeSettings::Links::rawValue() const { return value_ == never ? "never" : "verified"; }

std::optional<CodeSettings::Links> CodeSettings::Links::fromRawValue(std::string_view text) {
    for (const Links links : kLinks)
        if (links.rawValue() == text) return links;
    return std::nullopt;
}

std::span<const CodeSettings::Links> CodeSettings::Links::allCases() { return kLinks; }

std::string_view CodeSettings::Links::title() const {
    return value_ == never ? "Never" : "Offer When the Sender Is Verified";
}

std::span<const std::int64_t> CodeSettings::clearChoices() { return kClearChoices; }

std::string CodeSettings::clearAfterLabel(std::int64_t seconds) {
    if (seconds == 0) return "Never";
    if (seconds < 60 || seconds % 60 != 0) return fmt::format("{} Seconds", seconds);
    return fmt::format("{} Minutes", seconds / 60);
}

CodeSettings CodeSettings::load(std::optional<std::string_view> bytes) {
    CodeSettings settings;
    if (!bytes) return settings;
    const auto document = JsonDocument::parse(*bytes);
    if (!document) return settings;
    const JsonReader root = document->reader();
    if (!JsonObjectReader(root).ok()) return settings;

    if (const auto text = field<std::string>(root, "surface"))
        settings.surface = Surface::fromRawValue(*text).value_or(settings.surface);
    settings.fromScreenedSenders =
        field<bool>(root, "fromScreenedSenders").value_or(settings.fromScreenedSenders);
    settings.duringQuietHours = field<bool>(root, "duringQuietHours").value_or(settings.duringQuietHours);
    settings.forAccountsWithNotificationsOff = field<bool>(root, "forAccountsWithNotificationsOff")
                                                   .value_or(settings.forAccountsWithNotificationsOff);
    settings.digitsInNotifications =
        field<bool>(root, "digitsInNotifications").value_or(settings.digitsInNotifications);
    if (const auto delay = field<std::int64_t>(root, "clearClipboardAfter"))
        settings.clearClipboardAfter = *delay;
    if (const auto text = field<std::string>(root, "links"))
        settings.links = Links::fromRawValue(*text).value_or(settings.links);
    settings.markReadOnCopy = field<bool>(root, "markReadOnCopy").value_or(settings.markReadOnCopy);
    settings.checkJunk = field<bool>(root, "checkJunk").value_or(settings.checkJunk);
    if (settings.clearClipboardAfter < 0) settings.clearClipboardAfter = 0;
    return settings;
}

std::optional<std::string> CodeSettings::encoded() const {
    JsonDocument document;
    document.writer()
        .object()
        .set("surface", surface.rawValue())
        .set("fromScreenedSenders", fromScreenedSenders)
        .set("duringQuietHours", duringQuietHours)
        .set("forAccountsWithNotificationsOff", forAccountsWithNotificationsOff)
        .set("digitsInNotifications", digitsInNotifications)
        .set("clearClipboardAfter", clearClipboardAfter)
        .set("links", links.rawValue())
        .set("markReadOnCopy", markReadOnCopy)
        .set("checkJunk", checkJunk);
    auto text = document.text();
    if (!text) return std::nullopt;
    return std::move(*text);
}

CodeSettings CodeSettings::stored(const DefaultsDomain& defaults) {
    if (const auto data = defaults.data(defaultsKey))
        return load(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    if (const auto text = defaults.text(defaultsKey)) return load(std::string_view(*text));
    return load(std::nullopt);
}

bool CodeSettings::store(DefaultsDomain& defaults) const {
    const auto text = encoded();
    if (!text) return false;
    const auto* begin = reinterpret_cast<const std::byte*>(text->data());
    return defaults.set(defaultsKey, std::vector<std::byte>(begin, begin + text->size())).has_value();
}

}  // namespace corvane

std::size_t std::hash<corvane::CodeSettings>::operator()(const corvane::CodeSettings& value) const noexcept {
    using corvane::hashCombine;
    std::size_t seed =
        static_cast<std::size_t>(static_cast<corvane::CodeSettings::Surface::Value>(value.surface));
    hashCombine(seed, std::hash<bool>{}(value.fromScreenedSenders));
    hashCombine(seed, std::hash<bool>{}(value.duringQuietHours));
    hashCombine(seed, std::hash<bool>{}(value.forAccountsWithNotificationsOff));
    hashCombine(seed, std::hash<bool>{}(value.digitsInNotifications));
    hashCombine(seed, std::hash<std::int64_t>{}(value.clearClipboardAfter));
    hashCombine(seed,
                static_cast<std::size_t>(static_cast<corvane::CodeSettings::Links::Value>(value.links)));
    hashCombine(seed, std::hash<bool>{}(value.markReadOnCopy));
    hashCombine(seed, std::hash<bool>{}(value.checkJunk));
    return seed;
}
