#pragma once
// How the user can leave a mailing list, most preferred first: a one-click POST the app sends
// itself, an unsubscribe e-mail sent from the user's account, or a web page opened in the
// browser; and the sentence the confirmation sheet shows for it. The callers act on it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace corvane {

struct UnsubscribeMethod {
    // POST oneClickBody to this https URL (its host is public).
    struct OneClick {
        std::string url;
        friend bool operator==(const OneClick&, const OneClick&) = default;
    };
    // Send a message to `address` (a checked single address) with this subject (on one line)
    // and body.
    struct Mailto {
        std::string address;
        std::string subject;
        std::string body;
        friend bool operator==(const Mailto&, const Mailto&) = default;
    };
    // Open this https or http URL (its host is public) in the browser.
    struct WebPage {
        std::string url;
        friend bool operator==(const WebPage&, const WebPage&) = default;
    };

    // The marker List-Unsubscribe-Post carries, and the body of the one-click POST.
    static constexpr std::string_view oneClickBody = "List-Unsubscribe=One-Click";

    std::variant<OneClick, Mailto, WebPage> value;

    // "Corvane will send a one-click unsubscribe request to {host}.", "Corvane will send an
    // unsubscribe email to {address} from your account." or "The sender only offers a web page
    // ({host}). It opens in your browser."
    std::string explanation() const;

    friend bool operator==(const UnsubscribeMethod&, const UnsubscribeMethod&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::UnsubscribeMethod> {
    std::size_t operator()(const corvane::UnsubscribeMethod& method) const noexcept;
};
