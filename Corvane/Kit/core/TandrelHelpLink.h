#pragma once
// One of the Help links every app of the maker carries: its full title for menus, its short one
// for the About view, where it goes, and whether a divider goes before it. Its identity is the URL.
#include <string>

namespace corvane {

struct TandrelHelpLink {
    std::string title;
    std::string shortTitle;
    std::string url;
    bool startsSection = false;

    const std::string& id() const { return url; }
    friend bool operator==(const TandrelHelpLink&, const TandrelHelpLink&) = default;
};

}  // namespace corvane
