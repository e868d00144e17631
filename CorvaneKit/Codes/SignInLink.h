#pragma once
// A magic sign-in link: a secure link that signs the reader in (or confirms an address) without a
// code. Found among the anchors of an HTML body by their visible text and address, or among the
// secure addresses of the plain text by the words before them. Pure functions, any thread.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Support/URLComponents.h"
#include "Trust/LinkMismatch.h"

namespace corvane {

struct SignInLink {
    // An https address, parsed.
    URLComponents url;
    // The anchor's visible text, trimmed; absent for a link from plain text or a blank text.
    std::optional<std::string> label;

    // One HTML anchor: its target (references decoded, trimmed) and its visible text.
    struct Candidate {
        std::string href;
        std::string text;
        friend bool operator==(const Candidate&, const Candidate&) = default;
    };

    // Whether folded text contains one of the phrases that speak of signing in or confirming; the
    // prefilter and the finder match folded subjects against the same list.
    static bool containsSignInPhrase(std::string_view folded);

    // The first qualifying anchor of the HTML, else the first qualifying secure address of the
    // first 4000 characters of the plain text, else nothing.
    static std::optional<SignInLink> find(std::string_view subject, std::string_view body,
                                          std::optional<std::string_view> html);
    // The anchors with an href, in document order, at most 200.
    static std::vector<Candidate> candidates(std::string_view html);
    // The path and query, lower-cased, hold a sign-in marker and neither "unsubscribe" nor
    // "preferences".
    static bool looksLikeSignInURL(const URLComponents& url);
    // The anchors whose visible text names a host of another registrable domain than the one the
    // link opens (links through click trackers left out), keyed by normalizedLinkComponents of
    // the link; a later anchor with the same key replaces an earlier one.
    static std::unordered_map<std::string, LinkMismatch> hostsByDomain(std::string_view html);

    friend bool operator==(const SignInLink&, const SignInLink&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SignInLink> {
    std::size_t operator()(const corvane::SignInLink& value) const noexcept;
};
