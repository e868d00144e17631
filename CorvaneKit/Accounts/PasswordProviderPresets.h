#pragma once
// Presets for providers reached with the account password or an app password (AOL, GMX, WEB.DE,
// Yandex, Proton Mail through its local Bridge, iCloud on the user's own domain and Zoho Mail in
// five regions), the small operations the setup screens use on any preset, and the full preset
// list AccountPreset::allWithPasswordProviders() (defined with them, in the order: the built-ins,
// Microsoft 365, then these).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/AccountPreset.h"

namespace corvane::PasswordProviderPresets {

// "aol", "gmx", "gmx-com", "webde", "yandex", "proton", "icloud-custom", then the Zoho presets
// region by region, personal before organisation: 17 in all. Built once.
const std::vector<AccountPreset>& all();

const AccountPreset& aol();
const AccountPreset& gmx();     // the German-language service
const AccountPreset& gmxCom();  // the international service
const AccountPreset& webDE();
const AccountPreset& yandex();
const AccountPreset& protonBridge();
// AccountPreset::icloudCustomDomain() is the seventh.

struct ZohoRegion {
    std::string tld;    // in host names, domains and the help link
    std::string label;  // shown in the preset's name

    // US ("com"), EU, India, Australia ("com.au"), Japan, in this order.
    static const std::vector<ZohoRegion>& all();

    friend bool operator==(const ZohoRegion&, const ZohoRegion&) = default;
};

// "zoho" for "com", else "zoho-" and the tld with "." made "-"; "-org" added for organisations.
std::string zohoID(std::string_view tld, bool organisation);
// One Zoho preset: organisation accounts use the provider's business hosts and no address
// domain selects them.
AccountPreset zoho(const ZohoRegion& region, bool organisation);

// The provider-picker entry that stands for a preset: "outlook" for Microsoft 365, "icloud" for
// iCloud on a custom domain, a built-in's own id; nothing for the other password providers.
std::optional<std::string> pickerID(const AccountPreset& preset);
bool isGmail(const AccountPreset& preset);
// The IMAP server is on this computer (the Proton Bridge).
bool usesLocalServer(const AccountPreset& preset);

}  // namespace corvane::PasswordProviderPresets

template <>
struct std::hash<corvane::PasswordProviderPresets::ZohoRegion> {
    std::size_t operator()(const corvane::PasswordProviderPresets::ZohoRegion& region) const noexcept {
        return std::hash<std::string>{}(region.tld) ^ (std::hash<std::string>{}(region.label) << 1);
    }
};
