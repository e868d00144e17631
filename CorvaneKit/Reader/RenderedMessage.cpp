/*
 * Picks which stored form of the message's HTML to show and looks up the warning for a clicked
 * link.
 */
#include "Reader/RenderedMessage.h"

#include "MIME/QuoteFolder.h"
#include "Reader/LinkGuard.h"
#include "Support/URLComponents.h"

namespace corvane {

// The reference points into this object, so it must not outlive it.
const std::string& RenderedMessage::html(bool embedded, bool neutral) const {
    if (neutral && design == HTMLDesign::simple) {
        const auto& variant = embedded ? neutralEmbeddedHTML : neutralHTML;
        if (variant) return *variant;
    }
    return embedded ? embeddedHTML : bodyHTML;
}

std::string RenderedMessage::html(bool embedded, bool neutral, bool showingQuotes) const {
    const std::string& chosen = html(embedded, neutral);
    if (!showingQuotes || !hasQuotedText) return chosen;
    return QuoteFolder::expanded(chosen);
}

std::optional<LinkMismatch> RenderedMessage::mismatch(const URLComponents& url) const {
    return mismatch(url.string());
}

std::optional<LinkMismatch> RenderedMessage::mismatch(std::string_view absoluteURL) const {
    // The map's keys were made by LinkGuard::key, so a raw address has to pass through it before
    // the lookup.
    const auto found = mismatchedLinks.find(LinkGuard::key(absoluteURL));
    if (found == mismatchedLinks.end()) return std::nullopt;
    return found->second;
}

}  // namespace corvane
