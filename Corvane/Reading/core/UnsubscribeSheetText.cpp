/*
 * Words the unsubscribe confirmation from the method found and the sender. make picks the label,
 * detail and button text by the kind of method, and uses host to shorten the address of a
 * one-click request. Nothing is sent or opened here.
 */
#include "Reading/core/UnsubscribeSheetText.h"

#include <variant>

namespace corvane {

// The path is cut off first, so an "@" or ":" in it can't be taken for part of the host. The
// authority "a@b:80" then gives "b".
std::string UnsubscribeSheetText::host(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    auto start = scheme + 3;
    const auto end = url.find_first_of("/?#", start);
    auto authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // A bracketed IPv6 host contains colons itself, so it is cut after the bracket: "[::1]:80"
    // gives "[::1]". Without a closing bracket, npos + 1 wraps to 0 and the result is empty.
    if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

UnsubscribeSheetText UnsubscribeSheetText::make(const UnsubscribeMethod& method, const MailAddress& sender) {
    UnsubscribeSheetText text;
    text.title = "Unsubscribe from " + sender.shownName() + "?";
    text.explanation = method.explanation();
    std::visit(
        [&text](const auto& way) {
            using Way = std::decay_t<decltype(way)>;
            if constexpr (std::is_same_v<Way, UnsubscribeMethod::OneClick>) {
                text.detailLabel = "Request";
                text.detailValue = "POST " + host(way.url) + " — no cookies, redirects not followed";
                text.confirmTitle = "Unsubscribe";
            } else if constexpr (std::is_same_v<Way, UnsubscribeMethod::Mailto>) {
                text.detailLabel = "Email";
                text.detailValue = "To " + way.address + ", subject “" + way.subject + "”, from your own account";
                text.confirmTitle = "Send Unsubscribe Email";
            } else {
                // Takes every remaining kind of method, which must have a `url` to compile. The
                // whole URL is shown, not just its host.
                text.detailLabel = "Page";
                text.detailValue = way.url;
                text.confirmTitle = "Open Page";
            }
        },
        method.value);
    return text;
}

}  // namespace corvane
