/*
 * Answers from build-time settings; url() joins the host and path as given and adds no slash
 * between them.
 */
#include "Kit/core/MakerSite.h"

namespace corvane::MakerSite {

std::string_view host() { return CORVANE_MAKER_SITE_HOST; }

std::string url(std::string_view path) {
    std::string url = "https://";
    url.append(host());
    url.append(path);
    return url;
}

bool publishesUpdates() { return CORVANE_UPDATES_FROM_MAKER_SITE; }

}  // namespace corvane::MakerSite
