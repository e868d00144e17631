#include "Trust/RegistrableDomain.h"

#include <vector>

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
    const std::vector<std::string_view> labels = text::nonEmptyPieces(name, '.');
    if (labels.size() <= 2) return std::string(name);
    const std::string lastTwo = std::string(labels[labels.size() - 2]) + "." + std::string(labels.back());
    if (twoLabelSuffixes().contains(lastTwo)) return std::string(labels[labels.size() - 3]) + "." + lastTwo;
    return lastTwo;
}

bool sameSite(std::string_view senderDomain, std::string_view brandDomain) {
    if (senderDomain == registrableDomain(brandDomain)) return true;
    const std::string_view senderFirst = senderDomain.substr(0, senderDomain.find('.'));
    const std::string_view brandFirst = brandDomain.substr(0, brandDomain.find('.'));
    return senderFirst.starts_with(brandFirst) && senderFirst.find('-') == std::string_view::npos;
}

}  // namespace corvane::PrivacyShield
