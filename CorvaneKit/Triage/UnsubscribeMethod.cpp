/*
 * Turns the chosen way out into the sentence shown to the user, and hashes it. Both work from the
 * variant's active alternative; the sentence names a host by parsing the stored URL again, since
 * only the URL's text is kept.
 */
#include "Triage/UnsubscribeMethod.h"

#include <optional>

#include "Support/HashCombine.h"
#include "Triage/UnsubscribeURL.h"

namespace corvane {

namespace {

// Gives nullopt both for a URL that does not parse and for one without a host.
std::optional<std::string> hostOf(const std::string& url) {
    const auto parsed = UnsubscribeURL::parse(url);
    return parsed ? parsed->host : std::nullopt;
}

}  // namespace

std::string UnsubscribeMethod::explanation() const {
    if (const auto* oneClick = std::get_if<OneClick>(&value))
        return "Corvane will send a one-click unsubscribe request to " +
               hostOf(oneClick->url).value_or("the sender") + ".";
    if (const auto* mailto = std::get_if<Mailto>(&value))
        return "Corvane will send an unsubscribe email to " + mailto->address + " from your account.";
    // The two tests above leave only WebPage. A further alternative in the variant needs its own
    // branch before this line, or std::get throws.
    const auto& page = std::get<WebPage>(value);
    return "The sender only offers a web page (" + hostOf(page.url).value_or("") +
           "). It opens in your browser.";
}

}  // namespace corvane

std::size_t std::hash<corvane::UnsubscribeMethod>::operator()(
    const corvane::UnsubscribeMethod& method) const noexcept {
    using corvane::hashCombine;
    // OneClick and WebPage both hash just a URL, so starting from the index keeps the same URL in
    // the two from hashing alike by design.
    std::size_t seed = method.value.index();
    std::visit(
        [&seed](const auto& payload) {
            using Payload = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Payload, corvane::UnsubscribeMethod::Mailto>) {
                hashCombine(seed, std::hash<std::string>{}(payload.address));
                hashCombine(seed, std::hash<std::string>{}(payload.subject));
                hashCombine(seed, std::hash<std::string>{}(payload.body));
            } else {
                hashCombine(seed, std::hash<std::string>{}(payload.url));
            }
        },
        method.value);
    return seed;
}
