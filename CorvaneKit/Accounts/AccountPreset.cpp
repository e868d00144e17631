/*
 * Supplies the constant connection settings and setup advice for common mail providers, and finds
 * the one that fits an account. The tables are built on first use and then handed out by
 * reference, while the look-ups scan a given list from the front and return a copy of the first
 * match. An id ties the parts together: withID() searches by it and oauthProvider() picks the
 * sign-in method from it, so changing one affects both.
 */
#include "Accounts/AccountPreset.h"

#include <algorithm>

#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

ServerSettings server(std::string host, std::int64_t port, ConnectionSecurity security) {
    return ServerSettings{std::move(host), port, security};
}

// The Outlook and Microsoft 365 presets share Microsoft's IMAP host.
constexpr std::string_view kMicrosoftImapHost = "outlook.office365.com";

// Builds the list in the order that all() promises. No domain appears in two of these presets, so
// their order doesn't decide which one detect() returns; a domain added to a second preset would
// go to the earlier one. The designated initialisers must follow the order in which the fields are
// declared.
std::vector<AccountPreset> makeBuiltIns() {
    std::vector<AccountPreset> presets;
    presets.push_back(AccountPreset{
        .id = "icloud",
        .name = "iCloud",
        .imap = server("imap.mail.me.com", 993, ConnectionSecurity::tls),
        .smtp = server("smtp.mail.me.com", 587, ConnectionSecurity::startTLS),
        .smtpSavesSentCopy = false,
        .domains = {"icloud.com", "me.com", "mac.com"},
        .note = "Create an app-specific password at account.apple.com → Sign-In and Security.",
        .appPasswordURL = "https://account.apple.com/account/manage",
        .steps = {"Sign in at account.apple.com.", "Open Sign-In and Security ▸ App-Specific Passwords.",
                  "Create one named “Corvane” and paste it here."},
    });
    // Port and security have to change together: the presets here pair 465 and 993 with TLS from
    // the first byte, and 587 with STARTTLS, where the connection begins in plain text and is then
    // upgraded.
    presets.push_back(AccountPreset{
        .id = "gmail",
        .name = "Gmail",
        .imap = server("imap.gmail.com", 993, ConnectionSecurity::tls),
        .smtp = server("smtp.gmail.com", 465, ConnectionSecurity::tls),
        .smtpSavesSentCopy = true,
        .domains = {"gmail.com", "googlemail.com"},
        .note = "Requires 2-Step Verification and an app password (myaccount.google.com/apppasswords).",
        .appPasswordURL = "https://myaccount.google.com/apppasswords",
        .steps = {"Turn on 2-Step Verification for your Google account.",
                  "Open Google's app-password page and create one named “Corvane”.", "Paste the 16 letters here."},
    });
    presets.push_back(AccountPreset{
        .id = "fastmail",
        .name = "Fastmail",
        .imap = server("imap.fastmail.com", 993, ConnectionSecurity::tls),
        .smtp = server("smtp.fastmail.com", 465, ConnectionSecurity::tls),
        .smtpSavesSentCopy = false,
        .domains = {"fastmail.com", "fastmail.fm"},
        .note = "Create an app password in Fastmail → Settings → Privacy & Security.",
        .appPasswordURL = "https://app.fastmail.com/settings/security/devicekeys",
        .steps = {"Open Fastmail ▸ Settings ▸ Privacy & Security ▸ Connected apps & API tokens.",
                  "Choose “New app password”, access: IMAP + SMTP.", "Paste the password here."},
    });
    // Each national domain is listed by itself because detect() compares whole domains: "yahoo.fr"
    // is found, but a Yahoo domain absent from this list is not.
    presets.push_back(AccountPreset{
        .id = "yahoo",
        .name = "Yahoo",
        .imap = server("imap.mail.yahoo.com", 993, ConnectionSecurity::tls),
        .smtp = server("smtp.mail.yahoo.com", 465, ConnectionSecurity::tls),
        .smtpSavesSentCopy = false,
        .domains = {"yahoo.com", "ymail.com", "rocketmail.com", "yahoo.co.uk", "yahoo.fr", "yahoo.de", "yahoo.it",
                    "yahoo.es", "yahoo.ca", "yahoo.com.au", "yahoo.co.in", "yahoo.com.br"},
        .note = "Generate an app password in Yahoo Account Security.",
        .appPasswordURL = "https://login.yahoo.com/account/security/app-passwords",
        .steps = {"Open Yahoo Account Info ▸ Account Security.", "Choose “Generate app password”, name it “Corvane”.",
                  "Paste the password here."},
    });
    // The id is also tested in oauthProvider(), which gives this preset Microsoft sign-in although
    // it carries app-password steps too.
    presets.push_back(AccountPreset{
        .id = "outlook",
        .name = "Outlook",
        .imap = server(std::string(kMicrosoftImapHost), 993, ConnectionSecurity::tls),
        .smtp = server("smtp-mail.outlook.com", 587, ConnectionSecurity::startTLS),
        .smtpSavesSentCopy = true,
        .domains = {"outlook.com", "hotmail.com", "live.com", "msn.com"},
        .note = "Most Microsoft accounts need Microsoft sign-in. App passwords work only where Microsoft still "
                "allows them.",
        .appPasswordURL = "https://account.microsoft.com/security",
        .steps = {"Turn on two-step verification for your Microsoft account.",
                  "Create an app password at account.microsoft.com.",
                  "Paste it here (most accounts only allow Microsoft sign-in)."},
    });
    return presets;
}

}  // namespace

const std::vector<AccountPreset>& AccountPreset::all() {
    // Initialised once, even when several threads make the first call, and kept until the program
    // ends, so callers may hold on to the reference or to a span over it.
    static const std::vector<AccountPreset> presets = makeBuiltIns();
    return presets;
}

// With an empty domain list, detect() can't return this preset even when it is in the list
// searched; it has to be found by id or used directly.
const AccountPreset& AccountPreset::microsoft365() {
    static const AccountPreset preset{
        .id = "microsoft365",
        .name = "Microsoft 365",
        .imap = server(std::string(kMicrosoftImapHost), 993, ConnectionSecurity::tls),
        .smtp = server("smtp.office365.com", 587, ConnectionSecurity::startTLS),
        .smtpSavesSentCopy = true,
        .domains = {},
        .note = "Needs Microsoft sign-in, and your organisation must allow IMAP and SMTP for your mailbox.",
        .appPasswordURL = std::nullopt,
        .steps = {},
    };
    return preset;
}

// The id is compared exactly, case included. An absent id and an id that no preset has both give
// nullopt, so a caller can't tell the two apart from the result.
std::optional<AccountPreset> AccountPreset::withID(std::optional<std::string_view> id,
                                                   std::span<const AccountPreset> presets) {
    if (!id) return std::nullopt;
    const auto found =
        std::find_if(presets.begin(), presets.end(), [&](const AccountPreset& preset) { return preset.id == *id; });
    if (found == presets.end()) return std::nullopt;
    return *found;
}

std::optional<AccountPreset> AccountPreset::detect(std::string_view email, std::span<const AccountPreset> presets) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(email);
    // The last "@" counts because a quoted local part may contain one itself: "\"a@b\"@gmail.com"
    // gives "gmail.com".
    const std::size_t at = trimmed.rfind('@');
    if (at == std::string_view::npos) return std::nullopt;
    const std::string domain = text::lowercased(trimmed.substr(at + 1));
    // An address still being typed, such as "jo@", stops here without a search.
    if (domain.empty()) return std::nullopt;
    for (const AccountPreset& preset : presets)
        if (std::find(preset.domains.begin(), preset.domains.end(), domain) != preset.domains.end()) return preset;
    return std::nullopt;
}

std::optional<OAuthProvider> AccountPreset::oauthProvider() const {
    // Decided by id alone, not by host or domain. These literals must stay equal to the ids set in
    // the presets above; a renamed id would silently turn its preset into a password one.
    if (id == "outlook" || id == "microsoft365") return OAuthProvider::microsoft;
    return std::nullopt;
}

}  // namespace corvane

// Covers the same fields as the defaulted equality, so equal presets hash alike. A field added to
// the struct should be mixed in here as well; leaving it out would keep the hash valid but make
// more presets collide.
std::size_t std::hash<corvane::AccountPreset>::operator()(const corvane::AccountPreset& value) const noexcept {
    std::size_t seed = std::hash<std::string>{}(value.id);
    auto mix = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    const std::hash<std::string> text;
    auto texts = [&](const std::vector<std::string>& list) {
        // The length goes in first, so that an empty list still contributes and lists of different
        // lengths start from different values.
        mix(list.size());
        for (const std::string& item : list) mix(text(item));
    };
    mix(text(value.name));
    mix(std::hash<corvane::ServerSettings>{}(value.imap));
    mix(std::hash<corvane::ServerSettings>{}(value.smtp));
    mix(value.smtpSavesSentCopy ? 1 : 0);
    texts(value.domains);
    mix(text(value.note));
    // Adding 1 keeps a URL whose text hashes to 0 apart from an absent URL, which contributes 0.
    mix(value.appPasswordURL ? text(*value.appPasswordURL) + 1 : 0);
    texts(value.steps);
    return seed;
}
