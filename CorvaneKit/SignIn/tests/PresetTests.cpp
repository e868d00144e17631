/*
 * Pins the facts that account setup is built from: the provider presets, the app-password links,
 * the guess made from an address and the guide shown for it. An address is trimmed, lower-cased
 * and matched to a preset by its domain. A match supplies servers and steps; without one, hosts
 * are derived from the domain itself. Much of the expected data is literal, so a change to a
 * preset's text, port or place in the list has to be made here as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Accounts/PasswordProviderPresets.h"
#include "SignIn/AppPassword.h"
#include "SignIn/ProviderDetector.h"
#include "SignIn/SetupGuide.h"
#include "Support/Text.h"

using namespace corvane;
namespace presets = PasswordProviderPresets;

// The comparison covers order as well as content. The list holds 23 ids, six more than
// presets::all().
TEST(PasswordProviderPresets, FullListInOrder) {
    const auto& full = AccountPreset::allWithPasswordProviders();
    std::vector<std::string> ids;
    for (const auto& preset : full) ids.push_back(preset.id);
    EXPECT_EQ(ids,
              (std::vector<std::string>{
                  "icloud",        "gmail",       "fastmail",        "yahoo",   "outlook",     "microsoft365",
                  "aol",           "gmx",         "gmx-com",         "webde",   "yandex",      "proton",
                  "icloud-custom", "zoho",        "zoho-org",        "zoho-eu", "zoho-eu-org", "zoho-in",
                  "zoho-in-org",   "zoho-com-au", "zoho-com-au-org", "zoho-jp", "zoho-jp-org"}));
    EXPECT_EQ(presets::all().size(), 17u);

    // Every preset is complete, every domain lower case and claimed once.
    std::set<std::string> domains;
    // One set spans all presets, and insert reports false for a domain already seen, be it in
    // another preset or twice in the same one. A domain with two owners would leave detection with
    // two presets to choose from.
    for (const auto& preset : full) {
        EXPECT_FALSE(preset.imap.host.empty() || preset.smtp.host.empty()) << preset.id;
        for (const auto& domain : preset.domains) {
            EXPECT_EQ(domain, text::lowercased(domain));
            EXPECT_TRUE(domains.insert(domain).second) << domain;
        }
    }
    EXPECT_EQ(AccountPreset::withID(std::string_view("zoho-com-au-org"))->name, "Zoho Mail (Australia)");
    // Outer spaces and capitals in a typed address do not matter. The two GMX presets are told
    // apart by domain alone.
    EXPECT_EQ(AccountPreset::detect(" Someone@GMX.DE ")->id, "gmx");
    EXPECT_EQ(AccountPreset::detect("x@gmx.com")->id, "gmx-com");
    EXPECT_EQ(AccountPreset::detect("x@zohomail.eu")->id, "zoho-eu");
}

TEST(PasswordProviderPresets, FixedPresets) {
    // Rows are filled by position. Swapping the two ports or the last two counts would still
    // compile and show up only as a failed check.
    struct Expected {
        const AccountPreset& preset;
        std::string id, name;
        std::int64_t imapPort;
        ConnectionSecurity imapSecurity;
        std::int64_t smtpPort;
        ConnectionSecurity smtpSecurity;
        bool savesSent;
        std::size_t domains;
        std::size_t steps;
    };
    using CS = ConnectionSecurity;
    // In these rows port 465 goes with TLS from the start and 587 with STARTTLS. Proton stands
    // apart: it talks to a local server, with its own ports, STARTTLS on both sides and savesSent
    // set. The custom iCloud preset lists no domains, since a custom domain cannot be known in
    // advance.
    const Expected expected[] = {
        {presets::aol(), "aol", "AOL", 993, CS::tls, 465, CS::tls, false, 9, 3},
        {presets::gmx(), "gmx", "GMX", 993, CS::tls, 587, CS::startTLS, false, 4, 3},
        {presets::gmxCom(), "gmx-com", "GMX", 993, CS::tls, 587, CS::startTLS, false, 5, 2},
        {presets::webDE(), "webde", "WEB.DE", 993, CS::tls, 587, CS::startTLS, false, 1, 3},
        {presets::yandex(), "yandex", "Yandex Mail", 993, CS::tls, 465, CS::tls, false, 7, 3},
        {presets::protonBridge(), "proton", "Proton Mail (Bridge)", 1143, CS::startTLS, 1025, CS::startTLS,
         true, 4, 3},
        {AccountPreset::icloudCustomDomain(), "icloud-custom", "iCloud (custom domain)", 993, CS::tls, 587,
         CS::startTLS, false, 0, 3},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(e.preset.id, e.id);
        EXPECT_EQ(e.preset.name, e.name);
        EXPECT_EQ(e.preset.imap.port, e.imapPort) << e.id;
        EXPECT_EQ(e.preset.imap.security, e.imapSecurity) << e.id;
        EXPECT_EQ(e.preset.smtp.port, e.smtpPort) << e.id;
        EXPECT_EQ(e.preset.smtp.security, e.smtpSecurity) << e.id;
        EXPECT_EQ(e.preset.smtpSavesSentCopy, e.savesSent) << e.id;
        EXPECT_EQ(e.preset.domains.size(), e.domains) << e.id;
        EXPECT_EQ(e.preset.steps.size(), e.steps) << e.id;
        // Asserted rather than expected, because the next check dereferences it.
        ASSERT_TRUE(e.preset.appPasswordURL) << e.id;
        EXPECT_TRUE(e.preset.appPasswordURL->starts_with("https://")) << e.id;
        EXPECT_EQ(presets::usesLocalServer(e.preset), e.id == "proton") << e.id;
    }
    // A custom domain changes the address, not the mailbox, so the IMAP host must stay that of
    // plain iCloud.
    EXPECT_EQ(AccountPreset::icloudCustomDomain().imap.host,
              AccountPreset::withID(std::string_view("icloud"))->imap.host);
    // WEB.DE shares GMX's help with its own brand and settings page.
    EXPECT_EQ(presets::webDE().note,
              "Turn on \u201CPOP3/IMAP access\u201D in WEB.DE webmail \u25B8 Settings first. With two-factor "
              "sign-in, "
              "use an app password.");
    EXPECT_EQ(presets::webDE().steps[0],
              "In WEB.DE webmail, open Settings \u25B8 POP3/IMAP and allow access.");
    EXPECT_EQ(presets::gmx().steps[0], "In GMX webmail, open Settings \u25B8 POP3 & IMAP and allow access.");
    // Only the first step is specific to the brand. The other two must stay identical, so an edit
    // to one provider's steps has to reach both.
    EXPECT_EQ(presets::webDE().steps[1], presets::gmx().steps[1]);
    EXPECT_EQ(presets::webDE().steps[2], presets::gmx().steps[2]);
    EXPECT_EQ(presets::aol().steps[1],
              "Choose \u201CGenerate app password\u201D, name it \u201CCorvane\u201D.");
}

// The id is built from the region's domain ending: com adds nothing, another ending is appended
// with its dots as dashes, and an organisation gets -org last. So com.au for an organisation gives
// zoho, then -com-au, then -org.
TEST(PasswordProviderPresets, Zoho) {
    EXPECT_EQ(presets::zohoID("com", false), "zoho");
    EXPECT_EQ(presets::zohoID("com", true), "zoho-org");
    EXPECT_EQ(presets::zohoID("com.au", true), "zoho-com-au-org");
    EXPECT_EQ(presets::zohoID("eu", false), "zoho-eu");
    const auto& regions = presets::ZohoRegion::all();
    // Five regions, each in a personal and an organisation form, account for the ten Zoho ids in
    // the full list. The size is asserted because an element is read by index next.
    ASSERT_EQ(regions.size(), 5u);
    EXPECT_EQ(regions[3], (presets::ZohoRegion{"com.au", "Australia"}));

    for (const auto& region : regions) {
        const AccountPreset personal = presets::zoho(region, false);
        const AccountPreset organisation = presets::zoho(region, true);
        // Both forms carry the same display name, so code that must tell them apart has to go by
        // id or host.
        EXPECT_EQ(personal.name, organisation.name);
        EXPECT_EQ(personal.name, region.tld == "com" ? "Zoho Mail" : "Zoho Mail (" + region.label + ")");
        // An organisation's addresses use its own domain, so there is nothing to list, and
        // detection by domain can lead only to the personal form.
        EXPECT_TRUE(organisation.domains.empty());
        EXPECT_EQ(personal.domains.size(), region.tld == "com" ? 2u : 1u);
        EXPECT_NE(personal.imap.host, organisation.imap.host);
        for (const auto* preset : {&personal, &organisation}) {
            // The leading dot makes the ending count as whole labels: for com.au the host must end
            // in .com.au.
            EXPECT_TRUE(preset->imap.host.ends_with("." + region.tld));
            EXPECT_TRUE(preset->smtp.host.ends_with("." + region.tld));
            EXPECT_EQ(preset->imap.port, 993);
            EXPECT_EQ(preset->smtp.port, 465);
            EXPECT_EQ(*preset->appPasswordURL,
                      "https://accounts.zoho." + region.tld + "/home#security/app_password");
        }
    }
    EXPECT_EQ(presets::zoho(regions[1], false).name, "Zoho Mail (EU)");
}

TEST(PasswordProviderPresets, PickerAndPages) {
    // Returns a copy, so a test can alter a preset without touching the shared list. The id has to
    // exist, as the result is dereferenced unchecked.
    const auto withID = [](std::string_view id) { return *AccountPreset::withID(id); };
    // Variants fold into the entry the picker offers: microsoft365 into outlook, icloud-custom
    // into icloud. Presets such as aol, which it does not offer, give no id.
    EXPECT_EQ(presets::pickerID(withID("microsoft365")), "outlook");
    EXPECT_EQ(presets::pickerID(withID("icloud-custom")), "icloud");
    EXPECT_EQ(presets::pickerID(withID("gmail")), "gmail");
    EXPECT_EQ(presets::pickerID(withID("outlook")), "outlook");
    EXPECT_FALSE(presets::pickerID(withID("aol")));
    EXPECT_FALSE(presets::pickerID(withID("zoho-eu")));
    EXPECT_TRUE(presets::isGmail(withID("gmail")));
    EXPECT_FALSE(presets::isGmail(withID("gmx")));

    // Gmail's link carries the address. Its plus is written as %2B, because a bare + in a query is
    // commonly read as a space; the @ stays as it is.
    EXPECT_EQ(AppPassword::appPasswordURL(withID("gmail"), "jane+x@gmail.com"),
              "https://myaccount.google.com/apppasswords?authuser=jane%2Bx@gmail.com");
    // Proton's link is the same with or without an address.
    EXPECT_EQ(AppPassword::appPasswordURL(withID("proton"), "a@pm.me"), presets::protonBridge().appPasswordURL);
    EXPECT_EQ(AppPassword::appPasswordURL(withID("proton"), ""), presets::protonBridge().appPasswordURL);
    EXPECT_FALSE(AppPassword::appPasswordURL(withID("microsoft365"), "a@b.com"));
    AccountPreset broken = withID("aol");
    // Each entry breaks URL syntax in its own way: spaces and no scheme, nothing after the scheme,
    // a scheme starting with a digit, and a percent sign without two hex digits. The result is
    // then no link at all, not a broken one.
    for (const char* notURL : {"not a url", "https:", "1https://a.example/", "https://a.example/%zz"}) {
        broken.appPasswordURL = notURL;
        EXPECT_FALSE(AppPassword::appPasswordURL(broken, "a@aol.com")) << notURL;
    }
    // A well-formed link comes back unchanged, with its query and fragment.
    broken.appPasswordURL = "https://a.example/path?x=1#top";
    EXPECT_EQ(AppPassword::appPasswordURL(broken, "a@aol.com"), "https://a.example/path?x=1#top");
}

TEST(ProviderDetector, Guesses) {
    // The space and the newline around the address are dropped before the lookup. A known provider
    // brings its own servers, so there are no fallback hosts to try.
    const ProviderGuess gmail = ProviderDetector::guess(" Jane@GMail.com\n");
    ASSERT_TRUE(gmail.preset);
    EXPECT_EQ(gmail.preset->id, "gmail");
    EXPECT_EQ(gmail.imap, gmail.preset->imap);
    EXPECT_EQ(gmail.domain, "gmail.com");
    EXPECT_TRUE(gmail.fallbackHosts().empty());

    const ProviderGuess hotmail = ProviderDetector::guess("someone@hotmail.co.uk");
    ASSERT_TRUE(hotmail.preset);
    EXPECT_EQ(hotmail.preset->id, "outlook");
    EXPECT_EQ(hotmail.smtp, hotmail.preset->smtp);
    EXPECT_EQ(ProviderDetector::guess("x@messagingengine.com").preset->id, "fastmail");

    // Without a preset the domain gets imap. and smtp. in front, with TLS on 993 and 465. The
    // fallbacks are mail.example.org and then the bare domain, each used for both servers.
    const ProviderGuess own = ProviderDetector::guess("Me@Example.ORG");
    EXPECT_FALSE(own.preset);
    EXPECT_EQ(own.domain, "example.org");
    EXPECT_EQ(own.imap, (ServerSettings{"imap.example.org", 993, ConnectionSecurity::tls}));
    EXPECT_EQ(own.smtp, (ServerSettings{"smtp.example.org", 465, ConnectionSecurity::tls}));
    EXPECT_EQ(own.fallbackHosts(),
              (std::vector<std::pair<std::string, std::string>>{{"mail.example.org", "mail.example.org"},
                                                                {"example.org", "example.org"}}));

    // A domain without a dot gives no host guess, so the hosts stay empty while port and security
    // are still filled in. The bare word remains available as the second fallback.
    const ProviderGuess word = ProviderDetector::guess("me@intranet");
    EXPECT_EQ(word.imap, (ServerSettings{"", 993, ConnectionSecurity::tls}));
    EXPECT_EQ(word.smtp, (ServerSettings{"", 465, ConnectionSecurity::tls}));
    EXPECT_EQ(word.fallbackHosts().size(), 2u);
    EXPECT_EQ(word.fallbackHosts()[1].first, "intranet");

    // No domain after the @ means neither hosts nor fallbacks.
    const ProviderGuess empty = ProviderDetector::guess("me@");
    EXPECT_EQ(empty.domain, "");
    EXPECT_EQ(empty.imap.host, "");
    EXPECT_TRUE(empty.fallbackHosts().empty());
    // The domain starts after the last @, so the b in the middle is passed over.
    EXPECT_EQ(ProviderDetector::guess("a@b@example.net").domain, "example.net");
    // A dot at the very end or the very start also leaves the host empty, although the domain does
    // contain one.
    EXPECT_EQ(ProviderDetector::guess("me@example.org.").imap.host, "");
    EXPECT_EQ(ProviderDetector::guess("me@.example").smtp.host, "");
    EXPECT_EQ(ProviderDetector::guess("no address").domain, "");

    // Unlike guess, this keeps the text as typed: the part after the last @ with its capitals and
    // trailing space, or the whole entry if it has no @.
    const std::vector<std::string> addresses{"a@x.org", "plain", "b@c@Y.ORG "};
    EXPECT_EQ(ProviderDetector::domainsOfAddresses(addresses),
              (std::vector<std::string>{"x.org", "plain", "Y.ORG "}));
}

TEST(SetupGuide, Paths) {
    // The second argument tells whether Microsoft sign-in is available. The address is trimmed
    // before it goes into the link below.
    const SetupGuide gmail = SetupGuide::forEmail("  jane@gmail.com ", true);
    EXPECT_EQ(gmail.path, SetupGuide::Path::appPassword);
    EXPECT_EQ(gmail.presetID, "gmail");
    EXPECT_EQ(gmail.providerName, "Gmail");
    EXPECT_EQ(gmail.steps, AccountPreset::withID(std::string_view("gmail"))->steps);
    EXPECT_EQ(gmail.pitfalls.size(), 4u);
    EXPECT_EQ(gmail.pitfalls[1],
              "Make the password while signed in to this address \u2014 check the account shown at the top "
              "of Google's "
              "page.");
    EXPECT_EQ(gmail.appPasswordURL, "https://myaccount.google.com/apppasswords?authuser=jane@gmail.com");
    EXPECT_TRUE(gmail.canContinue());

    // Both addresses lead to the outlook preset, and the flag alone decides the rest. With sign-in
    // available there are steps and no pitfalls; without it there are pitfalls and no steps, and
    // canContinue is false.
    for (const char* address : {"someone@live.fr", "someone@outlook.com"}) {
        const SetupGuide available = SetupGuide::forEmail(address, true);
        EXPECT_EQ(available.path, SetupGuide::Path::microsoftSignIn);
        EXPECT_EQ(available.presetID, "outlook");
        EXPECT_EQ(available.steps,
                  (std::vector<std::string>{"Sign in with Microsoft in the window that opens.",
                                            "Corvane never sees your password."}));
        EXPECT_TRUE(available.pitfalls.empty());
        EXPECT_FALSE(available.appPasswordURL);
        const SetupGuide unavailable = SetupGuide::forEmail(address, false);
        EXPECT_EQ(unavailable.path, SetupGuide::Path::microsoftUnavailable);
        EXPECT_TRUE(unavailable.steps.empty());
        ASSERT_EQ(unavailable.pitfalls.size(), 2u);
        EXPECT_EQ(unavailable.pitfalls[0], "Microsoft sign-in isn't set up in this build of Corvane.");
        // Only the ending is compared, so the start of this sentence can change without failing
        // here.
        EXPECT_TRUE(
            unavailable.pitfalls[1].ends_with(", Hotmail and Live accounts no longer accept passwords for "
                                              "mail apps (since September 2024), so they "
                                              "can't be added with this build."));
        EXPECT_FALSE(unavailable.canContinue());
    }

    // Asked with Microsoft sign-in unavailable, which has no bearing on this path.
    const SetupGuide proton = SetupGuide::forEmail("me@pm.me", false);
    EXPECT_EQ(proton.path, SetupGuide::Path::localBridge);
    EXPECT_EQ(proton.appPasswordURL, PasswordProviderPresets::protonBridge().appPasswordURL);
    EXPECT_TRUE(proton.pitfalls.empty());
    EXPECT_EQ(proton.steps[1], "Corvane asks you to check Bridge's certificate once, then trusts it.");

    // An unknown provider is named after its lower-cased domain and has no preset id. An address
    // without a domain, as with "nobody" below, falls back to a general name.
    const SetupGuide other = SetupGuide::forEmail("me@Example.ORG", true);
    EXPECT_EQ(other.path, SetupGuide::Path::otherServer);
    EXPECT_FALSE(other.presetID);
    EXPECT_EQ(other.providerName, "example.org");
    EXPECT_EQ(other.steps.size(), 2u);
    EXPECT_EQ(other.pitfalls,
              std::vector<std::string>{
                  "If your provider uses two-step sign-in, your normal password usually won't work."});
    EXPECT_EQ(SetupGuide::forEmail("nobody", true).providerName, "Your provider");

    EXPECT_EQ(SetupGuide::forEmail("x@aol.com", true).pitfalls, std::vector<std::string>{});
    // The custom-domain preset shares iCloud's pitfalls, so their wording has to fit both kinds of
    // account.
    EXPECT_EQ(SetupGuide::pitfallsForPreset("icloud-custom"), SetupGuide::pitfallsForPreset("icloud"));
    EXPECT_EQ(SetupGuide::pitfallsForPreset("icloud")[1],
              "Sign in with your @icloud.com address, even for a custom domain.");
    EXPECT_EQ(SetupGuide::pitfallsForPreset("fastmail").size(), 1u);
    // Holds for these two guides. Different guides may in principle share a hash, so this is no
    // general rule.
    EXPECT_NE(std::hash<SetupGuide>{}(gmail), std::hash<SetupGuide>{}(other));
}
