#include "Reading/core/ReaderLinkHandler.h"

#include <algorithm>
#include <cctype>

#include "Reader/LinkGuard.h"
#include "Trust/LinkInspector.h"

namespace corvane {

std::optional<std::string> ReaderLinkHandler::openable(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (scheme == "http" || scheme == "https" || scheme == "mailto") return url;
    return std::nullopt;
}

ReaderLinkHandler::Decision ReaderLinkHandler::click(const std::string& url, Date now) {
    if (lastOpened_ && lastOpened_->first == url && now - lastOpened_->second < std::chrono::seconds(1)) return {};
    lastOpened_ = {url, now};
    const auto key = LinkGuard::key(url);
    const auto inspection = LinkInspector::inspect(url, knownDomains);
    if (confirmed_.contains(key)) return {openable(url), std::nullopt};
    if (const auto mismatch = linkGuard.find(key); mismatch != linkGuard.end()) {
        std::string text = "Links that hide where they go are a common phishing trick.";
        if (inspection) text += "\n\nFull address: " + inspection->destination;
        text += "\n\nOpen it anyway?";
        return {std::nullopt, Warning{url, key,
                                      "The text says " + mismatch->second.shownDomain + ", but this link opens " +
                                          mismatch->second.actualDomain + ".",
                                      text}};
    }
    if (!inspection || !inspection->warning || !inspection->warning->isSevere()) return {openable(url), std::nullopt};
    return {std::nullopt, Warning{url, key, "This link opens " + inspection->warning->host + ".",
                                  inspection->warning->message() + "\n\nFull address: " + inspection->destination +
                                      "\n\nOpen it anyway?"}};
}

std::optional<std::string> ReaderLinkHandler::confirm(const Warning& warning) {
    confirmed_.insert(warning.key);
    return openable(warning.url);
}

}  // namespace corvane
