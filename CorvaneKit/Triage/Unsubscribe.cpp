/*
 * Reads the List-Unsubscribe value entry by entry, keeps the first usable https, http and mailto
 * entry, and then picks one of them by preference. Web entries must pass the public host check and
 * mailto entries the address checks before they count. The choice waits until all entries are
 * read, so their order in the header matters only between entries of the same scheme.
 */
#include "Triage/Unsubscribe.h"

#include <algorithm>

#include "MIME/EnvelopeAddress.h"
#include "MIME/MailAddress.h"
#include "MIME/MessageHeaders.h"
#include "Support/Text.h"
#include "Triage/UnsubscribeURL.h"
#include "Trust/PublicHost.h"

namespace corvane::Unsubscribe {

namespace {

bool hasSchemePrefix(std::string_view entry, std::string_view prefix) {
    return entry.size() >= prefix.size() &&
           text::equalsIgnoringAsciiCase(entry.substr(0, prefix.size()), prefix);
}

// The one-click marker: the value without its U+0020 blanks, equal to the marker ignoring case.
bool offersOneClick(std::optional<std::string_view> post) {
    // A missing header becomes an empty text, which cannot equal the marker. Only spaces are
    // dropped, so "List-Unsubscribe = One-Click" matches, but one with a tab inside does not.
    std::string compact(post.value_or(""));
    std::erase(compact, ' ');
    return text::equalsIgnoringAsciiCase(compact, UnsubscribeMethod::oneClickBody);
}

// The entry as a URL whose host may be contacted. One with a user-info part
// ("https://list.example@127.0.0.1/") shows one host and names another, and the web clients
// refuse it: no way out is offered through it.
std::optional<std::string> publicWebURL(const std::string& entry) {
    const auto url = UnsubscribeURL::parse(entry);
    // An entry without a host is refused as well, since there is nothing to check.
    if (!url || url->userInfo || !url->host || !PublicHost::isPublic(*url->host)) return std::nullopt;
    return url->text;
}

// The text is joined, not cut at the break: "stop\r\nBcc: x" becomes the single line "stopBcc: x".
std::string withoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

}  // namespace

std::vector<std::string> bracketedEntries(std::string_view listUnsubscribe) {
    std::vector<std::string> entries;
    std::optional<std::string> open;
    std::size_t position = 0;
    while (position < listUnsubscribe.size()) {
        // nextScalar moves position past the scalar, so the start is kept to copy all of its bytes
        // below.
        const std::size_t start = position;
        const char32_t scalar = text::nextScalar(listUnsubscribe, position);
        if (scalar == U'<') {
            open.emplace();
        } else if (scalar == U'>') {
            // A ">" with nothing open is ignored. "<>" yields an empty entry, which method()
            // passes over because it has no known scheme; "<a<b>" yields only "b".
            if (open) entries.push_back(std::move(*open));
            open.reset();
        } else if (open && !text::isWhitespaceOrNewline(scalar)) {
            open->append(listUnsubscribe.substr(start, position - start));
        }
    }
    return entries;
}

// The scheme is not tested here; method() calls this only after it has seen the "mailto:" prefix.
std::optional<UnsubscribeMethod> mailtoMethod(std::string_view entry) {
    const auto url = UnsubscribeURL::parse(entry);
    if (!url) return std::nullopt;
    const std::string address(text::trimSpacesAndTabs(url->decodedPath()));
    // The address becomes the recipient of a message the app sends: it must be one plain address
    // that is also safe in an envelope.
    if (!MailAddress::looksValid(address) || EnvelopeAddress::problem(address)) return std::nullopt;

    // The outer optional tells whether the name has been seen, the inner one whether it came with
    // a value. The first item of a name wins even without a value, so a later "subject=x" does not
    // replace it and the default text is used.
    std::optional<std::optional<std::string>> subject;
    std::optional<std::optional<std::string>> body;
    for (auto& [name, value] : url->queryItems()) {
        const std::string lowered = text::lowercased(name);
        if (lowered == "subject" && !subject) subject = std::move(value);
        if (lowered == "body" && !body) body = std::move(value);
    }
    const auto textOf = [](const std::optional<std::optional<std::string>>& item) {
        return item && *item ? **item : std::string("unsubscribe");
    };
    // Line breaks go before the cut, so they take up none of the subject's 200 characters. The
    // body keeps its line breaks.
    return UnsubscribeMethod{UnsubscribeMethod::Mailto{
        address, text::characterPrefix(withoutLineBreaks(textOf(subject)), maxSubjectLength),
        text::characterPrefix(textOf(body), maxBodyLength)}};
}

std::optional<UnsubscribeMethod> method(std::optional<std::string_view> listUnsubscribe,
                                        std::optional<std::string_view> listUnsubscribePost) {
    if (!listUnsubscribe || listUnsubscribe->empty()) return std::nullopt;
    std::optional<std::string> https;
    std::optional<std::string> http;
    std::optional<UnsubscribeMethod> mailto;
    for (const std::string& entry : bracketedEntries(*listUnsubscribe)) {
        if (hasSchemePrefix(entry, "https://")) {
            // A refused entry leaves https unset, so the next https entry gets its turn; once one
            // is accepted, later ones are not parsed.
            if (!https) https = publicWebURL(entry);
        } else if (hasSchemePrefix(entry, "http://")) {
            if (!http) http = publicWebURL(entry);
        } else if (hasSchemePrefix(entry, "mailto:")) {
            if (!mailto) mailto = mailtoMethod(entry);
        }
    }
    // The marker decides whether https comes before or after mailto. With an https and a mailto
    // entry both usable, the marker gives OneClick; without it the result is Mailto, and the https
    // page is used only if there is no mailto.
    if (https && offersOneClick(listUnsubscribePost))
        return UnsubscribeMethod{UnsubscribeMethod::OneClick{*https}};
    if (mailto) return mailto;
    if (https) return UnsubscribeMethod{UnsubscribeMethod::WebPage{*https}};
    if (http) return UnsubscribeMethod{UnsubscribeMethod::WebPage{*http}};
    return std::nullopt;
}

std::optional<UnsubscribeMethod> method(const MessageHeaders& headers) {
    const auto listUnsubscribe = headers.first("List-Unsubscribe");
    const auto post = headers.first("List-Unsubscribe-Post");
    // The views are needed only during the call, since the result holds its own strings.
    return method(listUnsubscribe ? std::optional<std::string_view>(*listUnsubscribe) : std::nullopt,
                  post ? std::optional<std::string_view>(*post) : std::nullopt);
}

}  // namespace corvane::Unsubscribe
