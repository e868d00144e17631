/*
 * Cuts host names down to the domain under which they count as one, working on the text alone with
 * a fixed list of suffixes. sameSite puts the brand's domain through registrableDomain, which asks
 * twoLabelSuffixes whether two labels are enough. The list is built on first use and is constant
 * afterwards.
 */
#include "Trust/RegistrableDomain.h"

#include <array>

#include "Support/Text.h"

namespace corvane::PrivacyShield {

const std::unordered_set<std::string>& twoLabelSuffixes() {
    static const std::unordered_set<std::string> suffixes = {
        "co.uk",  "org.uk", "ac.uk",  "gov.uk", "com.au", "net.au", "org.au", "edu.au", "gov.au",
        "co.nz",  "org.nz", "co.jp",  "ne.jp",  "or.jp",  "ac.jp",  "com.br", "gov.br", "com.mx",
        "co.in",  "co.za",  "com.sg", "com.hk", "com.tr", "com.cn", "co.kr",  "com.ar", "co.il",
        "com.tw", "com.my", "co.id",  "com.ph", "com.vn", "com.ua", "co.at",  "gv.at",  "com.pl",
    };
    return suffixes;
}

std::string registrableDomain(std::string_view host) {
    std::string lower = text::lowercased(host);
    std::string_view name = lower;
    if (name.starts_with("www.")) name.remove_prefix(4);
    if (name.ends_with('.')) name.remove_suffix(1);
    // The last three labels that are not empty, the last one first: all that is looked at.
    std::array<std::string_view, 3> last;
    std::size_t found = 0;
    for (std::size_t end = name.size(); found < last.size();) {
        // With end at 0 the search has to stop: end - 1 would wrap round and a leading dot would
        // be found again for ever.
        const std::size_t dot = end == 0 ? std::string_view::npos : name.rfind('.', end - 1);
        const std::size_t start = dot == std::string_view::npos ? 0 : dot + 1;
        if (start < end) last[found++] = name.substr(start, end - start);
        if (dot == std::string_view::npos) break;
        end = dot;
    }
    // Empty labels are not counted but stay in the text here: "a..b" comes back as "a..b".
    if (found <= 2) return std::string(name);
    std::string domain;
    domain.reserve(last[2].size() + last[1].size() + last[0].size() + 2);
    domain.append(last[1]).append(".").append(last[0]);
    if (twoLabelSuffixes().contains(domain)) domain.insert(0, std::string(last[2]) + ".");
    return domain;
}

bool sameSite(std::string_view senderDomain, std::string_view brandDomain) {
    // Only the brand's side is reduced, so senderDomain has to arrive already reduced and in lower
    // case.
    if (senderDomain == registrableDomain(brandDomain)) return true;
    const std::string_view senderFirst = senderDomain.substr(0, senderDomain.find('.'));
    const std::string_view brandFirst = brandDomain.substr(0, brandDomain.find('.'));
    return senderFirst.starts_with(brandFirst) && senderFirst.find('-') == std::string_view::npos;
}

}  // namespace corvane::PrivacyShield
