#pragma once
// What a clicked link in a message does: never a navigation inside the reader. A double click
// opens once; a link whose text names another site, or one the link inspector warns about
// severely, first asks ("Open Anyway"); http(s) links then go to the default browser and mailto:
// links to compose. Every other scheme does nothing.
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "Support/Date.h"
#include "Trust/LinkMismatch.h"

namespace corvane {

class ReaderLinkHandler {
public:
    struct Warning {
        std::string url;
        std::string key;
        std::string title;
        std::string text;
    };
    struct Decision {
        // The link to open now (http, https or mailto), if any.
        std::optional<std::string> open;
        // The alert to show first, if any.
        std::optional<Warning> warning;
    };

    std::unordered_map<std::string, LinkMismatch> linkGuard;
    std::set<std::string> knownDomains;

    Decision click(const std::string& url, Date now);
    // "Open Anyway": the link opens and later clicks on it no longer ask.
    std::optional<std::string> confirm(const Warning& warning);
    // The link itself when its scheme opens at all (http, https, mailto).
    static std::optional<std::string> openable(const std::string& url);

private:
    std::set<std::string> confirmed_;
    std::optional<std::pair<std::string, Date>> lastOpened_;
};

}  // namespace corvane
