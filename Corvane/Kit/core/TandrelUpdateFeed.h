#pragma once
// Where the maker publishes its apps' update feeds, and whether this build's set-up lets updates
// run at all. Pure functions: no network, no files.
#include <optional>
#include <string>
#include <string_view>

#include "Kit/core/BundleInfo.h"
#include "Kit/core/UpdaterSetup.h"

namespace corvane::TandrelUpdateFeed {

inline constexpr std::string_view fileName = "appcast.xml";

// "https://<site>/updates/": every app's feed lives in a folder named by its slug below it.
const std::string& defaultBaseURL();

// The feed of the app named `slug` below `base`; nothing for a slug that is empty, starts with
// "-" or holds anything but a-z, 0-9 and "-".
std::optional<std::string> feedURL(std::string_view slug, std::string_view base);

// The set-up from the information dictionary and an explicit feed URL (which wins over
// SUFeedURL): ready only with an https feed and a base64 Ed25519 public key of 32 bytes.
UpdaterSetup resolve(const BundleInfo::Dictionary& info, const std::optional<std::string>& feedURL);

// The 32 key bytes of a SUPublicEDKey text, trimmed; nothing when it is no such key.
std::optional<std::string> publicKey(std::string_view text);

}  // namespace corvane::TandrelUpdateFeed
