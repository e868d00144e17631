#pragma once
// The update feed: an RSS document whose items each offer one version of the app as an enclosure
// with its version, its length and the Ed25519 signature of its bytes. Names are matched without
// their namespace prefix, so "sparkle:version"-style and plain attributes read alike.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct Appcast {
    struct Item {
        std::string title;
        std::string version;         // compared with the running build
        std::string displayVersion;  // shown to the person; the version when the feed gives none
        std::string url;             // the archive
        std::optional<std::uint64_t> length;
        std::string edSignature;     // base64
        friend bool operator==(const Item&, const Item&) = default;
    };

    std::vector<Item> items;  // those with an archive URL, a version and a signature, in feed order

    // Nothing when the text is no XML document.
    static std::optional<Appcast> parse(std::string_view text);

    // The item of the highest version above `currentVersion`; nothing when none is higher.
    const Item* newestAbove(std::string_view currentVersion) const;
};

}  // namespace corvane
