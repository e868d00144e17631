/*
 * Builds an app's Help links from its slug and display name. links() normalises the slug once and
 * uses the result in both the documentation path and the guides fragment; the other four addresses
 * do not depend on the app.
 */
#include "Kit/core/TandrelHelpMenu.h"

#include "Kit/core/MakerSite.h"
#include "Support/CharacterClass.h"
#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane::TandrelHelpMenu {

std::string normalisedSlug(std::string_view slug) {
    std::string kept;
    // Goes by whole characters, not bytes, so a multi-byte letter is kept or dropped as one: "My
    // App_2" gives "myapp2".
    forEachCharacter(text::lowercased(slug), [&](std::string_view character) {
        if (character == "-" || CharacterClass::isLetterOrNumber(character)) kept.append(character);
    });
    return kept.empty() ? std::string("tandrel") : kept;
}

std::vector<TandrelHelpLink> links(std::string_view slug, std::string_view appName) {
    const std::string name(appName);
    const std::string normalised = normalisedSlug(slug);
    return {
        {name + " Documentation", "Docs", MakerSite::url("/docs/" + normalised), false},
        {name + " Guides", "Guides", MakerSite::url("/guides#" + normalised), false},
        {"Contact Support", "Support", MakerSite::url("/support"), false},
        {"Tandrel Website", "Website", MakerSite::url("/"), true},
        {"Terms of Use", "Terms", MakerSite::url("/terms"), false},
        {"Privacy Policy", "Privacy", MakerSite::url("/privacy"), false},
    };
}

}  // namespace corvane::TandrelHelpMenu
