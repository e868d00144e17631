#pragma once
// The Help links of an app, all on the maker's web site: documentation, guides, support, the site
// itself (starting a section), terms and privacy, always these six in this order.
#include <string>
#include <string_view>
#include <vector>

#include "Kit/core/TandrelHelpLink.h"

namespace corvane::TandrelHelpMenu {

std::vector<TandrelHelpLink> links(std::string_view slug, std::string_view appName);

// The slug lower-cased, keeping letters and numbers of any script and "-"; "tandrel" when nothing
// is left.
std::string normalisedSlug(std::string_view slug);

}  // namespace corvane::TandrelHelpMenu
