/*
 * Sorts accounts into consumer and company addresses and, when both sorts are present, proposes
 * one starter profile for each. suggestions() puts every account through isPersonalAddress(),
 * which looks the domain up in the set from personalDomains() and then falls back to a few brand
 * names. That set is the only state kept between calls: it is built on first use and not changed
 * afterwards.
 */
#include "Organize/ProfileSuggestion.h"

#include <array>

#include "Accounts/AccountPreset.h"
#include "Support/Text.h"

namespace corvane::ProfileSuggestion {

namespace {

// Large free webmail services with their national and legacy domains, privacy-focused services,
// national portals and the mail domains of large internet-access providers.
// clang-format off
constexpr std::array<std::string_view, 60> kConsumerDomains = {
    "gmail.com",      "googlemail.com", "yahoo.com",      "ymail.com",       "rocketmail.com", "hotmail.com",
    "outlook.com",    "live.com",       "msn.com",        "icloud.com",      "me.com",         "mac.com",
    "aol.com",        "aim.com",        "gmx.de",         "gmx.net",         "gmx.com",        "web.de",
    "t-online.de",    "freenet.de",     "mail.com",       "proton.me",       "protonmail.com", "protonmail.ch",
    "pm.me",          "tutanota.com",   "tutanota.de",    "tuta.io",         "posteo.de",      "mailbox.org",
    "fastmail.com",   "hey.com",        "zoho.com",       "yandex.ru",       "yandex.com",     "mail.ru",
    "qq.com",         "163.com",        "126.com",        "naver.com",       "orange.fr",      "wanadoo.fr",
    "free.fr",        "laposte.net",    "sfr.fr",         "libero.it",       "virgilio.it",    "seznam.cz",
    "wp.pl",          "o2.pl",          "comcast.net",    "verizon.net",     "att.net",        "btinternet.com",
    "sky.com",        "virginmedia.com", "shaw.ca",       "bigpond.com",     "telenet.be",     "bluewin.ch"};
// clang-format on

constexpr std::array<std::string_view, 5> kWebmailBrands = {"yahoo", "gmx", "hotmail", "outlook", "live"};

// Draws a fresh random id on each call, so proposals made twice from the same accounts differ in
// their ids.
MailProfile starter(std::string name, std::string symbol, std::int64_t colorIndex,
                    std::vector<Uuid> accounts) {
    MailProfile profile;
    profile.id = Uuid::random();
    profile.name = std::move(name);
    profile.symbol = std::move(symbol);
    profile.colorIndex = colorIndex;
    profile.accountIDs = std::move(accounts);
    return profile;
}

}  // namespace

const std::unordered_set<std::string>& personalDomains() {
    // A function-local static is initialised once, even if several threads arrive together. The
    // presets' domains are therefore read at the first call and stay as they were then.
    static const std::unordered_set<std::string> domains = [] {
        std::unordered_set<std::string> all;
        // Lower case here pairs with the lowercased domain in isPersonalAddress(). A domain found
        // in both sources is simply held once.
        for (const std::string_view domain : kConsumerDomains) all.insert(text::lowercased(domain));
        for (const AccountPreset& preset : AccountPreset::allWithPasswordProviders())
            for (const std::string& domain : preset.domains) all.insert(text::lowercased(domain));
        return all;
    }();
    return domains;
}

bool isPersonalAddress(std::string_view address) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(text::trimSpacesAndTabs(address));
    const std::size_t at = trimmed.rfind('@');
    // Text without an "@" is not personal, so suggestions() counts such an account as work.
    if (at == std::string_view::npos) return false;
    const std::string domain = text::lowercased(trimmed.substr(at + 1));
    if (domain.empty()) return false;
    if (personalDomains().contains(domain)) return true;
    // Covers national domains without listing each one: "yahoo.co.uk" splits into yahoo, co and
    // uk, and the first label matches. "mail.yahoo.co.uk" does not match here, as its first label
    // is mail.
    const std::vector<std::string_view> labels = text::nonEmptyPieces(domain, '.');
    // A domain made only of dots has no labels, and front() needs at least one.
    if (labels.empty()) return false;
    for (const std::string_view brand : kWebmailBrands)
        if (labels.front() == brand) return true;
    return false;
}

std::vector<MailProfile> suggestions(const std::vector<std::pair<Uuid, std::string>>& accounts,
                                     const std::vector<MailProfile>& profiles, std::size_t minimumAccounts) {
    if (!profiles.empty() || accounts.size() < minimumAccounts) return {};
    std::vector<Uuid> personal;
    std::vector<Uuid> work;
    // Both lists keep the order in which the accounts were passed.
    for (const auto& [id, address] : accounts) (isPersonalAddress(address) ? personal : work).push_back(id);
    // Also catches an empty account list, which gets past the first check when minimumAccounts is
    // 0.
    if (personal.empty() || work.empty()) return {};
    return {starter("Work", "briefcase", 0, std::move(work)),
            starter("Home", "house", 2, std::move(personal))};
}

}  // namespace corvane::ProfileSuggestion
