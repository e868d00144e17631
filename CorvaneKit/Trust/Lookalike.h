#pragma once
// Sender domains that imitate well-known or trusted ones: the same letters from other scripts,
// one typing error away, a display name that names another domain or a brand, a brand word
// inside an unrelated domain, or international characters at all. Names only: nothing is looked
// up on the network.
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Trust/LookalikeWarning.h"

namespace corvane::Lookalike {

// Registrable domains that phishing mail commonly imitates (payment, technology and mail
// providers, shops, streaming, social networks, banks, carriers, code hosting, crypto exchanges,
// tax offices, software and travel services).
const std::vector<std::string>& protectedDomains();
// Lower-case brand words (a multi-word brand run together) and the brand's registrable domain.
const std::map<std::string, std::string>& brandDomains();
// Characters that look like an ASCII letter, and that letter.
const std::unordered_map<char32_t, char>& confusables();

// Lower-cased, each confusable character folded to its letter, then "rn" to "m", "vv" to "w" and
// "cl" to "d", one pass each in that order.
std::string skeleton(std::string_view text);
// The optimal string alignment distance (insert, delete, substitute, swap neighbours) in
// characters.
std::size_t editDistance(std::string_view a, std::string_view b);

// Maximal runs of letters and digits of any script (by each character's first scalar); every
// other character separates.
std::vector<std::string> words(std::string_view text);

// The first rule that fires for the address's domain (the text after its last "@"), or nothing.
// A sender at a protected domain, or under a trusted one, gets no warning at all.
std::optional<LookalikeWarning> check(std::optional<std::string_view> displayName, std::string_view address,
                                      const std::set<std::string>& trusted);

}  // namespace corvane::Lookalike
