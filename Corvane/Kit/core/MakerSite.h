#pragma once
// The maker's web site, home of the update feeds, the Help pages and the About view's link. The
// host is a build setting (CMake's CORVANE_MAKER_SITE_HOST).
#include <string>
#include <string_view>

namespace corvane::MakerSite {

// The host name, which is also the link title the About view shows.
std::string_view host();
// "https://<host>" followed by `path` (which starts with "/").
std::string url(std::string_view path);
// Whether this build takes its update feed from the site by the app's slug (a build setting,
// off unless the build is signed for the site's feed).
bool publishesUpdates();

}  // namespace corvane::MakerSite
