#pragma once
// Two starter profiles proposed from the user's accounts: Work for the accounts on company
// domains, Home for those on consumer mail services.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Organize/MailProfile.h"
#include "Support/Uuid.h"

namespace corvane::ProfileSuggestion {

// Consumer mail domains: a fixed list joined with every preset's domains, lower case; built once.
const std::unordered_set<std::string>& personalDomains();

// Whether the address's domain (after its last "@") is a consumer mail service: one of
// personalDomains(), or a domain whose first label is yahoo, gmx, hotmail, outlook or live.
bool isPersonalAddress(std::string_view address);

// Work (the other accounts, colour 0) and Home (the personal ones, colour 2), or nothing when a
// profile exists, there are fewer accounts than `minimumAccounts`, or all accounts are of one kind.
std::vector<MailProfile> suggestions(const std::vector<std::pair<Uuid, std::string>>& accounts,
                                     const std::vector<MailProfile>& profiles, std::size_t minimumAccounts);

}  // namespace corvane::ProfileSuggestion
