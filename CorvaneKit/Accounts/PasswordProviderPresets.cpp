/*
 * Builds the account presets for mail providers that are signed in to with a password, and answers
 * small questions about any preset. Each fixed provider has a maker function that fills an
 * AccountPreset and a public accessor that keeps the result in a function-local static, so it is
 * built on first use, once even when several threads ask, and handed out by const reference.
 * makePasswordProviders joins these with two Zoho presets for each region, and
 * allWithPasswordProviders puts the built-ins and Microsoft 365 ahead of that list. Zoho presets
 * come from zoho(), which derives id, hosts and domains from the region's tld on each call.
 */
#include "Accounts/PasswordProviderPresets.h"

#include "Accounts/ConnectionSecurity.h"

#include <algorithm>

namespace corvane {

namespace {

// Port and security belong together and must be changed as a pair: 993 and 465 expect TLS from the
// first byte, while 587 starts in plain text and is upgraded by STARTTLS.
ServerSettings server(std::string host, std::int64_t port, ConnectionSecurity security) {
    return ServerSettings{std::move(host), port, security};
}

// iCloud's mail servers, the same as the built-in iCloud preset's.
constexpr std::string_view kICloudIMAP = "imap.mail.me.com";
constexpr std::string_view kICloudSMTP = "smtp.mail.me.com";

AccountPreset makeAOL() {
    return AccountPreset{
        .id = "aol",
        .name = "AOL",
        .imap = server("imap.aol.com", 993, ConnectionSecurity::tls),
        .smtp = server("smtp.aol.com", 465, ConnectionSecurity::tls),
        .smtpSavesSentCopy = false,
        .domains = {"aol.com", "aol.co.uk", "aol.de", "aol.fr", "aol.it", "aol.es", "aim.com", "cs.com",
                    "netscape.net"},
        .note = "Generate an app password in AOL Account Security.",
        .appPasswordURL = "https://login.aol.com/account/security",
        .steps = {"Open AOL Account Info \u25B8 Account Security.",
                  "Choose \u201CGenerate app password\u201D, name it \u201CCorvane\u201D.",
                  "Paste the password here."},
    };
}

// GMX and WEB.DE share their help: only the brand and the settings page's name differ.
AccountPreset makeGMXFamily(std::string id, std::string brand, std::string imapHost, std::string smtpHost,
                            std::vector<std::string> domains, std::string homePage,
                            std::string_view settingsPage) {
    // The brand is copied into the name, not moved, because the note and the steps still read it
    // and the members are initialised in the order written. The arguments used only once are
    // moved.
    return AccountPreset{
        .id = std::move(id),
        .name = brand,
        .imap = server(std::move(imapHost), 993, ConnectionSecurity::tls),
        .smtp = server(std::move(smtpHost), 587, ConnectionSecurity::startTLS),
        .smtpSavesSentCopy = false,
        .domains = std::move(domains),
        .note = "Turn on \u201CPOP3/IMAP access\u201D in " + brand +
                " webmail \u25B8 Settings first. With two-factor sign-in, use an app password.",
        .appPasswordURL = std::move(homePage),
        .steps = {"In " + brand + " webmail, open Settings \u25B8 " + std::string(settingsPage) +
                      " and allow access.",
                  "With two-factor sign-in on, create an app password under Security.",
                  "Enter the password here."},
    };
}

// Kept apart from makeGMXFamily, whose note and steps also tell the user about app passwords for
// two-factor sign-in; the texts here speak of the account password alone.
AccountPreset makeGMXCom() {
    return AccountPreset{
        .id = "gmx-com",
        .name = "GMX",
        .imap = server("imap.gmx.com", 993, ConnectionSecurity::tls),
        .smtp = server("mail.gmx.com", 587, ConnectionSecurity::startTLS),
        .smtpSavesSentCopy = false,
        .domains = {"gmx.com", "gmx.us", "gmx.co.uk", "gmx.fr", "gmx.es"},
        .note = "Turn on \u201CPOP3/IMAP access\u201D in GMX webmail \u25B8 Settings first.",
        .appPasswordURL = "https://www.gmx.com/",
        .steps = {"In GMX webmail, open Settings \u25B8 POP3 & IMAP and allow access.",
                  "Enter your password here."},
    };
}

AccountPreset makeYandex() {
    return AccountPreset{
        .id = "yandex",
        .name = "Yandex Mail",
        .imap = server("imap.yandex.com", 993, ConnectionSecurity::tls),
        .smtp = server("smtp.yandex.com", 465, ConnectionSecurity::tls),
        .smtpSavesSentCopy = false,
        .domains = {"yandex.com", "yandex.ru", "yandex.ua", "yandex.by", "yandex.kz", "ya.ru", "narod.ru"},
        .note =
            "Allow mail clients in Yandex Mail \u25B8 Settings \u25B8 Email clients, and use an app "
            "password.",
        .appPasswordURL = "https://id.yandex.com/security/app-passwords",
        .steps = {"In Yandex Mail, open Settings \u25B8 Email clients and allow IMAP.",
                  "Create an app password for \u201CMail\u201D in Yandex ID \u25B8 Security.",
                  "Paste it here."},
    };
}

// Both servers are on the loopback address, where Bridge listens, so the connection works only
// while Bridge runs on the same computer. usesLocalServer recognises this preset by its IMAP host.
// It is the one preset made here that sets smtpSavesSentCopy to true.
AccountPreset makeProton() {
    return AccountPreset{
        .id = "proton",
        .name = "Proton Mail (Bridge)",
        .imap = server("127.0.0.1", 1143, ConnectionSecurity::startTLS),
        .smtp = server("127.0.0.1", 1025, ConnectionSecurity::startTLS),
        .smtpSavesSentCopy = true,
        .domains = {"proton.me", "protonmail.com", "protonmail.ch", "pm.me"},
        .note =
            "Needs Proton Mail Bridge running on this computer. Use the username and password Bridge shows, "
            "not "
            "your Proton password.",
        .appPasswordURL = "https://proton.me/mail/bridge",
        .steps = {"Install and open Proton Mail Bridge (paid Proton plans).",
                  "In Bridge, open your account's mailbox details.",
                  "Copy the Bridge password and paste it here."},
    };
}

// The domain list is empty because the domain is the user's own and no fixed list could name it.
// pickerID compares with the id "icloud-custom" as a literal, so the two must change together.
AccountPreset makeICloudCustomDomain() {
    return AccountPreset{
        .id = "icloud-custom",
        .name = "iCloud (custom domain)",
        .imap = server(std::string(kICloudIMAP), 993, ConnectionSecurity::tls),
        .smtp = server(std::string(kICloudSMTP), 587, ConnectionSecurity::startTLS),
        .smtpSavesSentCopy = false,
        .domains = {},
        .note =
            "Your domain's mail is in iCloud: the user name is your own iCloud address (@icloud.com), with "
            "an "
            "app-specific password.",
        .appPasswordURL = "https://account.apple.com/account/manage",
        .steps =
            {"Sign in at account.apple.com.", "Open Sign-In and Security \u25B8 App-Specific Passwords.",
             "Create one named \u201CCorvane\u201D, paste it here, and set the user name to your @icloud.com "
             "address."},
    };
}

// Runs while the static inside all() is being initialised, so nothing called from here may call
// PasswordProviderPresets::all(): entering that initialisation again is undefined behaviour.
std::vector<AccountPreset> makePasswordProviders() {
    using namespace PasswordProviderPresets;
    // The initialiser list copies the shared presets, and its order is the order callers of all()
    // see.
    std::vector<AccountPreset> presets{
        aol(), gmx(), gmxCom(), webDE(), yandex(), protonBridge(), AccountPreset::icloudCustomDomain()};
    // Five regions with two presets each add ten to the seven above: "zoho", "zoho-org",
    // "zoho-eu", "zoho-eu-org" and so on, ending with "zoho-jp-org".
    for (const ZohoRegion& region : ZohoRegion::all()) {
        presets.push_back(zoho(region, false));
        presets.push_back(zoho(region, true));
    }
    return presets;
}


}  // namespace

const AccountPreset& AccountPreset::icloudCustomDomain() {
    static const AccountPreset preset = makeICloudCustomDomain();
    return preset;
}

const std::vector<AccountPreset>& AccountPreset::allWithPasswordProviders() {
    static const std::vector<AccountPreset> presets = [] {
        // Inside this member function the plain name all() means AccountPreset::all(), the
        // built-ins; the password providers need their namespace spelled out below.
        std::vector<AccountPreset> list = all();
        list.push_back(microsoft365());
        const auto& providers = PasswordProviderPresets::all();
        list.insert(list.end(), providers.begin(), providers.end());
        return list;
    }();
    return presets;
}

namespace PasswordProviderPresets {

const std::vector<AccountPreset>& all() {
    static const std::vector<AccountPreset> presets = makePasswordProviders();
    return presets;
}

const AccountPreset& aol() {
    static const AccountPreset preset = makeAOL();
    return preset;
}

const AccountPreset& gmx() {
    static const AccountPreset preset =
        makeGMXFamily("gmx", "GMX", "imap.gmx.net", "mail.gmx.net", {"gmx.de", "gmx.net", "gmx.at", "gmx.ch"},
                      "https://www.gmx.net/", "POP3 & IMAP");
    return preset;
}

const AccountPreset& gmxCom() {
    static const AccountPreset preset = makeGMXCom();
    return preset;
}

const AccountPreset& webDE() {
    static const AccountPreset preset = makeGMXFamily("webde", "WEB.DE", "imap.web.de", "smtp.web.de",
                                                      {"web.de"}, "https://web.de/", "POP3/IMAP");
    return preset;
}

const AccountPreset& yandex() {
    static const AccountPreset preset = makeYandex();
    return preset;
}

const AccountPreset& protonBridge() {
    static const AccountPreset preset = makeProton();
    return preset;
}

// A tld is written without a leading dot, since the host names add their own. A region added here
// brings two more presets. "com" is treated specially by zohoID and zoho.
const std::vector<ZohoRegion>& ZohoRegion::all() {
    static const std::vector<ZohoRegion> regions{
        {"com", "US"}, {"eu", "EU"}, {"in", "India"}, {"com.au", "Australia"}, {"jp", "Japan"},
    };
    return regions;
}

// For "com.au" and an organisation the id grows from "zoho" to "zoho-", then "zoho-com-au", then
// "zoho-com-au-org". Regions with different tlds must not differ only in "." against "-", or their
// ids would be equal.
std::string zohoID(std::string_view tld, bool organisation) {
    std::string id = "zoho";
    if (tld != "com") {
        id += '-';
        for (const char c : tld) id += c == '.' ? '-' : c;
    }
    if (organisation) id += "-org";
    return id;
}

AccountPreset zoho(const ZohoRegion& region, bool organisation) {
    const std::string& tld = region.tld;
    // Organisation mailboxes live on the provider's separate business hosts.
    const std::string imapHost = (organisation ? "imappro.zoho." : "imap.zoho.") + tld;
    // With the tld "com.au" an organisation gets imappro.zoho.com.au and smtppro.zoho.com.au, and
    // a personal account imap.zoho.com.au and smtp.zoho.com.au.
    const std::string smtpHost = (organisation ? "smtppro.zoho." : "smtp.zoho.") + tld;
    std::vector<std::string> domains;
    // Organisation mailboxes keep the list empty, so a region's domains belong to its personal
    // preset alone.
    if (!organisation) {
        if (tld == "com") {
            domains = {"zohomail.com", "zoho.com"};
        } else {
            // "eu" gives "zohomail.eu" and "com.au" gives "zohomail.com.au"; "com" is the one
            // region with a second domain.
            domains = {"zohomail." + tld};
        }
    }
    // Name, note, steps and help link are the same for both kinds of account in a region; the id,
    // the hosts and the domains tell them apart. The "com" preset is plain "Zoho Mail", so its
    // label "US" does not appear in the name.
    return AccountPreset{
        .id = zohoID(tld, organisation),
        .name = tld == "com" ? std::string("Zoho Mail") : "Zoho Mail (" + region.label + ")",
        .imap = server(imapHost, 993, ConnectionSecurity::tls),
        .smtp = server(smtpHost, 465, ConnectionSecurity::tls),
        .smtpSavesSentCopy = false,
        .domains = std::move(domains),
        .note =
            "Turn on IMAP in Zoho Mail \u25B8 Settings \u25B8 Mail Accounts. With two-factor sign-in, use an "
            "app-specific password.",
        .appPasswordURL = "https://accounts.zoho." + tld + "/home#security/app_password",
        .steps = {"In Zoho Mail, open Settings \u25B8 Mail Accounts and turn on IMAP access.",
                  "Open Zoho Accounts \u25B8 Security \u25B8 App Passwords and generate one named "
                  "\u201CCorvane\u201D.",
                  "Paste it here."},
    };
}

// The two presets shown under another entry's id are handled first. Otherwise the preset keeps its
// own id if a built-in has the same one, and an id found nowhere, such as "zoho-eu", gives
// nullopt.
std::optional<std::string> pickerID(const AccountPreset& preset) {
    if (preset.id == AccountPreset::microsoft365().id) return std::string("outlook");
    if (preset.id == "icloud-custom") return std::string("icloud");
    for (const AccountPreset& builtIn : AccountPreset::all()) {
        if (builtIn.id == preset.id) return preset.id;
    }
    return std::nullopt;
}

bool isGmail(const AccountPreset& preset) { return preset.id == "gmail"; }

// Decided by the IMAP host and not by the id, so another preset with a loopback host counts as
// well. The SMTP host is not looked at.
bool usesLocalServer(const AccountPreset& preset) {
    return ConnectionSecurity::isLoopbackHost(preset.imap.host);
}


}  // namespace PasswordProviderPresets

}  // namespace corvane
