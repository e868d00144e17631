#include "Reading/core/ReaderCards.h"

#include "Support/Text.h"

namespace corvane {

ReaderCards ReaderCards::make(const ReaderRenderer::Entry* entry, bool loading) {
    ReaderCards cards;
    if (!entry || loading) return cards;
    cards.invite = entry->render.invite;
    // A message with both shows only its code: the code is what the person came for.
    if (entry->render.code) {
        cards.code = entry->render.code;
    } else if (entry->render.signInLink && opensOutside(entry->render.signInLink->url.string())) {
        cards.signInLink = entry->render.signInLink;
    }
    return cards;
}

std::string ReaderCards::linkTitle(const SignInLink& link) {
    const auto host = link.url.host();
    return host && !host->empty() ? *host : link.url.string();
}

std::string ReaderCards::linkHelp(const SignInLink& link) {
    const auto host = link.url.host();
    return "Open " + (host && !host->empty() ? *host : std::string("the link")) + " in your browser";
}

bool ReaderCards::opensOutside(std::string_view url) {
    const auto parsed = URLComponents::parse(url);
    if (!parsed || !parsed->scheme()) return false;
    const auto scheme = text::lowercased(*parsed->scheme());
    if (scheme == "mailto") return true;
    const auto host = parsed->host();
    return (scheme == "http" || scheme == "https") && host && !host->empty();
}

}  // namespace corvane
