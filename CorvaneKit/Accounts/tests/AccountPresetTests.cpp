/*
 * Checks the built-in provider presets and the look-ups over them, by id and by the domain of an
 * address. Most look-ups get an explicit list made of the built-ins plus Microsoft 365, while the
 * last test uses the overloads that take no list. Several checks rely on positions in the built-in
 * list, so reordering the presets means changing the tests too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Accounts/AccountPreset.h"
#include "Support/Text.h"

using namespace corvane;

namespace {

// The built-ins and Microsoft 365, in the order the full provider list starts with.
std::vector<AccountPreset> builtInsAndMicrosoft365() {
    // A vector of this function's own, so the push below leaves the built-in list as it is.
    std::vector<AccountPreset> presets = AccountPreset::all();
    presets.push_back(AccountPreset::microsoft365());
    return presets;
}

}  // namespace

TEST(AccountPreset, BuiltIns) {
    struct Expected {
        std::string id, name;
        std::int64_t imapPort;
        ConnectionSecurity imapSecurity;
        std::int64_t smtpPort;
        ConnectionSecurity smtpSecurity;
        bool savesSent;
        std::size_t domains;
    };
    // Rows are compared with the presets by index, so this table fixes their order as well as
    // their values.
    const Expected expected[] = {
        {"icloud", "iCloud", 993, ConnectionSecurity::tls, 587, ConnectionSecurity::startTLS, false, 3},
        {"gmail", "Gmail", 993, ConnectionSecurity::tls, 465, ConnectionSecurity::tls, true, 2},
        {"fastmail", "Fastmail", 993, ConnectionSecurity::tls, 465, ConnectionSecurity::tls, false, 2},
        {"yahoo", "Yahoo", 993, ConnectionSecurity::tls, 465, ConnectionSecurity::tls, false, 12},
        {"outlook", "Outlook", 993, ConnectionSecurity::tls, 587, ConnectionSecurity::startTLS, true, 4},
    };
    const auto& all = AccountPreset::all();
    // Has to stop the test on failure: the loop indexes the expected table by i, and a sixth
    // preset would read past its end.
    ASSERT_EQ(all.size(), 5u);
    std::set<std::string> everyDomain;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const AccountPreset& p = all[i];
        const Expected& e = expected[i];
        EXPECT_EQ(p.id, e.id);
        EXPECT_EQ(p.name, e.name);
        EXPECT_EQ(p.imap.port, e.imapPort) << p.id;
        EXPECT_EQ(p.imap.security, e.imapSecurity) << p.id;
        EXPECT_EQ(p.smtp.port, e.smtpPort) << p.id;
        EXPECT_EQ(p.smtp.security, e.smtpSecurity) << p.id;
        EXPECT_EQ(p.smtpSavesSentCopy, e.savesSent) << p.id;
        EXPECT_EQ(p.domains.size(), e.domains) << p.id;
        for (const std::string& domain : p.domains) {
            // The set spans all presets, and insert reports false for a domain already in it,
            // whether the repeat is within one preset or between two. An address can then point to
            // one provider only.
            EXPECT_TRUE(everyDomain.insert(domain).second) << domain << " is claimed twice";
            EXPECT_EQ(domain, text::lowercased(domain));
        }
        // Stops the test when the link is absent, because the next line dereferences it.
        ASSERT_TRUE(p.appPasswordURL.has_value()) << p.id;
        EXPECT_TRUE(p.appPasswordURL->starts_with("https://")) << p.id;
        EXPECT_EQ(p.steps.size(), 3u) << p.id;
        EXPECT_FALSE(p.imap.host.empty() || p.smtp.host.empty()) << p.id;
    }
    EXPECT_EQ(all[1].note, "Requires 2-Step Verification and an app password (" +
                               all[1].appPasswordURL->substr(std::string("https://").size()) + ").");

    const AccountPreset& m365 = AccountPreset::microsoft365();
    EXPECT_EQ(m365.id, "microsoft365");
    EXPECT_EQ(m365.name, "Microsoft 365");
    // Compares the whole server settings, port and security included. Index 4 is Outlook, as the
    // table above has established.
    EXPECT_EQ(m365.imap, all[4].imap);  // the Outlook IMAP host
    EXPECT_EQ(m365.smtp.port, 587);
    EXPECT_EQ(m365.smtp.security, ConnectionSecurity::startTLS);
    EXPECT_TRUE(m365.smtpSavesSentCopy);
    EXPECT_TRUE(m365.domains.empty() && m365.steps.empty() && !m365.appPasswordURL);
    EXPECT_EQ(m365.note, "Needs Microsoft sign-in, and your organisation must allow IMAP and SMTP for your mailbox.");
}

TEST(AccountPreset, LookUpByIdAndByAddress) {
    const std::vector<AccountPreset> presets = builtInsAndMicrosoft365();
    EXPECT_EQ(AccountPreset::withID(std::string_view("gmail"), presets)->id, "gmail");
    // Ids are matched with letter case, unlike the domains of addresses below.
    EXPECT_EQ(AccountPreset::withID(std::string_view("Gmail"), presets), std::nullopt);
    EXPECT_EQ(AccountPreset::withID(std::string_view("microsoft365"), presets), AccountPreset::microsoft365());
    EXPECT_EQ(AccountPreset::withID(std::nullopt, presets), std::nullopt);

    // Taken from the preset itself, so the cases below stay right if its first domain changes.
    const std::string gmailDomain = AccountPreset::all()[1].domains.front();
    struct Case {
        std::string email;
        std::optional<std::string> id;
    };
    // The first case shows that outer white space and letter case don't matter. In the third, the
    // part after the last "@" merely begins with the known domain, so a match needs the whole
    // domain and not a prefix.
    const Case cases[] = {
        {"  Ann.Lee@" + text::uppercased(gmailDomain) + "\n", "gmail"},
        {"odd@name@" + gmailDomain, "gmail"},  // the last "@" decides
        {"ann@example.com@" + gmailDomain + ".evil.test", std::nullopt},
        {"ann@mail." + gmailDomain, std::nullopt},  // no subdomain matching
        {gmailDomain, std::nullopt},                // no "@" at all
        {"ann@", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = AccountPreset::detect(c.email, presets);
        // Nothing found becomes nullopt before the comparison, so a miss is an expected result
        // like any other and no empty optional is dereferenced.
        EXPECT_EQ(found ? std::optional<std::string>(found->id) : std::nullopt, c.id) << c.email;
    }
    // Every built-in domain finds its own preset.
    for (const AccountPreset& preset : AccountPreset::all())
        for (const std::string& domain : preset.domains)
            EXPECT_EQ(AccountPreset::detect("x@" + domain, presets)->id, preset.id) << domain;
}

TEST(AccountPreset, OnlyMicrosoftPresetsSignInWithOAuth) {
    for (const AccountPreset& preset : builtInsAndMicrosoft365()) {
        // Both directions are checked: these two must name the provider, and the other presets
        // must name none.
        const bool microsoft = preset.id == "outlook" || preset.id == "microsoft365";
        EXPECT_EQ(preset.oauthProvider(), microsoft ? std::optional<OAuthProvider>(OAuthProvider::microsoft) : std::nullopt)
            << preset.id;
    }
}

TEST(AccountPreset, FullListStartsWithBuiltInsThenMicrosoft365) {
    const auto& full = AccountPreset::allWithPasswordProviders();
    const std::vector<AccountPreset> head = builtInsAndMicrosoft365();
    // The full list must hold at least one provider beyond the head. The check also has to come
    // first, because std::equal below reads as many elements from the full list as the head has.
    ASSERT_GT(full.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), full.begin()));
    // The convenience look-ups search that list.
    EXPECT_EQ(AccountPreset::withID(std::string_view("microsoft365")), AccountPreset::microsoft365());
    // The last provider lies beyond the built-ins and Microsoft 365, so finding it shows that the
    // look-up without a list covers the full one.
    EXPECT_EQ(AccountPreset::withID(std::string_view(full.back().id))->id, full.back().id);
    EXPECT_EQ(AccountPreset::detect(" X@" + text::uppercased(AccountPreset::all()[0].domains[0]))->id, "icloud");
}
