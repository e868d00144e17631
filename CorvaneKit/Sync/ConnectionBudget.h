#pragma once
// Host families and their connection limits: the big mail providers each form one family, any
// other server is a family of its own.
#include <string>
#include <string_view>

namespace corvane::ConnectionBudget {

// "google", "microsoft", "icloud", "yahoo", "fastmail" by the lower-cased host's domain suffix;
// otherwise the lower-cased host name itself.
std::string family(std::string_view host);
// 15 for google, 16 for microsoft, 10 for icloud and yahoo, 8 for any other family.
int limit(std::string_view host);

}  // namespace corvane::ConnectionBudget
