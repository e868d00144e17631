/*
 * Sorts the text of a refused sign-in into one of four kinds by running ordered tests over a
 * lower-cased copy, where the first match decides, and turns a kind back into an error, a waiting
 * time or a sentence. An error enters through fromError(), whose text goes to classifySmtpReply(),
 * which picks the test sequence for a numeric reply code or the one for plain IMAP text. The
 * delay, the credentials check and the worded message all start from that same result. The phrase
 * tables are constant and no other state is shared, so the order of the tests carries the meaning.
 */
#include "Protocols/LoginRefusal.h"

#include "Support/Text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace corvane {

namespace {

// The declared size must equal the number of entries: a larger one would leave empty views at the
// end, and an empty view is found in every text. "[webalert" has no closing bracket so that a code
// followed by arguments matches too.
constexpr std::array<std::string_view, 7> kWebLogin{
    "[webalert",
    "web login required",
    "log in via your web browser",
    "login via your web browser",
    "sign in via your web browser",
    "please verify your account",
    "verify your account at",
};

// Two entries are the lower-case pieces of the sign-in texts raised when a Microsoft account's
// token cannot be had ("isn't set up in this build", "rejected Corvane's app registration").
constexpr std::array<std::string_view, 11> kProviderBlock{
    "not enabled for imap",
    "imap access is disabled",
    "imap is disabled",
    "authenticated but not connected",
    "smtpclientauthentication is disabled",
    "basic authentication is disabled",
    "5.7.139",
    "isn't set up in this",
    "rejected corvane's app registration",
    "no supported mechanism",
    "doesn't offer xoauth2",
};

// Stems cover several endings: "temporar" finds "temporary" and "temporarily", "throttl" finds
// "throttled" and "throttling". A word as broad as "unavailable" is the reason this table is
// consulted after the more specific ones.
constexpr std::array<std::string_view, 12> kTemporary{
    "try again later",  "temporar",     "too many",    "rate limit",          "throttl",
    "please try again", "server error", "server busy", "service unavailable", "exceeded command or bandwidth",
    "try again after",  "unavailable",
};

template <std::size_t N>
bool containsAny(std::string_view text, const std::array<std::string_view, N>& phrases) {
    for (const auto phrase : phrases) {
        if (text.find(phrase) != std::string_view::npos) return true;
    }
    return false;
}

bool contains(std::string_view text, std::string_view piece) {
    return text.find(piece) != std::string_view::npos;
}

}  // namespace

std::string_view LoginRefusal::rawValue() const {
    switch (value_) {
        case badCredentials:
            return "badCredentials";
        case temporary:
            return "temporary";
        case webLoginRequired:
            return "webLoginRequired";
        case providerBlocked:
            return "providerBlocked";
    }
    return {};
}

std::optional<LoginRefusal> LoginRefusal::fromRawValue(std::string_view text) {
    // A new kind has to be added to this list as well, or its name would not be read back.
    for (const Value value : {badCredentials, temporary, webLoginRequired, providerBlocked}) {
        if (LoginRefusal(value).rawValue() == text) return LoginRefusal(value);
    }
    return std::nullopt;
}

std::span<const std::string_view> LoginRefusal::webLoginPhrases() { return kWebLogin; }
std::span<const std::string_view> LoginRefusal::providerBlockPhrases() { return kProviderBlock; }
std::span<const std::string_view> LoginRefusal::temporaryPhrases() { return kTemporary; }

// Expects lower-case input, since the status words are compared as "no" and "bad". "no
// [unavailable x] wait" gives "unavailable"; "[]" or a bracket holding only spaces gives nullopt.
std::optional<std::string> LoginRefusal::responseCode(std::string_view text) {
    const std::size_t open = text.find('[');
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find(']', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    // Only a code that opens the response counts, not a bracket later in a sentence.
    const std::string_view before = text::trimSpacesAndTabs(text.substr(0, open));
    if (!before.empty() && before != "no" && before != "bad") return std::nullopt;
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    const std::size_t start = inside.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t end = inside.find(' ', start);
    return std::string(inside.substr(start, end == std::string_view::npos ? inside.npos : end - start));
}

// A recognised response code outranks the provider and temporary phrases: "no
// [authenticationfailed] temporary problem" is badCredentials although it contains "temporar". A
// code not listed here, such as "alert", decides nothing and leaves the answer to the phrases.
LoginRefusal LoginRefusal::classify(std::string_view original) {
    const std::string text = text::lowercased(original);
    const auto code = responseCode(text);
    if (containsAny(text, kWebLogin)) return webLoginRequired;
    // Catches "[ webalert]", which the phrase "[webalert" misses because of the space;
    // responseCode() skips leading spaces.
    if (code == "webalert") return webLoginRequired;
    if (contains(text, "application-specific password required")) return badCredentials;
    if (code) {
        if (code == "unavailable" || code == "inuse" || code == "limit" || code == "serverbug")
            return temporary;
        if (code == "contactadmin" || code == "privacyrequired") return providerBlocked;
        if (code == "authenticationfailed" || code == "authorizationfailed" || code == "expired") {
            return badCredentials;
        }
    }
    // Provider blocks come first, so "imap is disabled, try again later" is not taken for a
    // passing refusal.
    if (containsAny(text, kProviderBlock)) return providerBlocked;
    if (containsAny(text, kTemporary)) return temporary;
    return badCredentials;
}

namespace {
// The enhanced status code as a whole word, so "5.7.8" doesn't match inside "5.7.80".
bool hasEnhancedCode(std::string_view text, std::string_view code) {
    // The search resumes one character further on, so a rejected hit such as the one inside
    // "5.7.80" does not hide a whole one later. The cast is needed because isdigit() is undefined
    // for negative char values.
    for (std::size_t at = text.find(code); at != std::string_view::npos; at = text.find(code, at + 1)) {
        const std::size_t end = at + code.size();
        const bool startsWord = at == 0 || !(std::isdigit(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '.');
        const bool endsWord = end == text.size() || !(std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.');
        if (startsWord && endsWord) return true;
    }
    return false;
}
}  // namespace

// The reply code matters only in the 4xx test; the more telling texts are tried before it. "535
// 5.7.139 ..." passes the 5.7.14, 5.7.9 and 5.7.8 tests unmatched, is not 4xx, and ends as
// providerBlocked through the phrase table.
LoginRefusal LoginRefusal::classify(int code, std::string_view original) {
    const std::string text = text::lowercased(original);
    if (containsAny(text, kWebLogin)) return webLoginRequired;
    if (contains(text, "5.7.14")) return webLoginRequired;
    if (contains(text, "5.7.9")) return badCredentials;
    // RFC 4954's "credentials invalid": its free text may say "(reason unavailable)", which must
    // not read as a temporary refusal, or a wrong password would be retried for ever.
    if (hasEnhancedCode(text, "5.7.8")) return badCredentials;
    if (contains(text, "application-specific password required")) return badCredentials;
    // Placed before the phrase tables so that a 4xx reply stays temporary even when its text
    // mentions a disabled mechanism.
    if (code >= 400 && code <= 499) return temporary;
    if (containsAny(text, kProviderBlock)) return providerBlocked;
    if (containsAny(text, kTemporary)) return temporary;
    return badCredentials;
}

LoginRefusal LoginRefusal::classifySmtpReply(std::string_view reply) {
    const std::string_view trimmed = text::trimSpacesAndTabs(reply);
    // The size is checked before index 3 is read. "BAD [...]" also has a space there, so the
    // number must parse too before the text counts as SMTP.
    if (trimmed.size() >= 3 && (trimmed.size() == 3 || trimmed[3] == ' ')) {
        const auto code = text::parseInteger(trimmed.substr(0, 3));
        if (code) return classify(static_cast<int>(*code), trimmed.substr(3));
    }
    return classify(trimmed);
}

std::optional<LoginRefusal> LoginRefusal::fromError(const MailError& error) {
    if (const auto* failed = error.as<MailError::AuthenticationFailed>()) {
        // A password account that found a sign-in token set stored in place of its password.
        if (failed->text.starts_with("This account signs in with")) return badCredentials;
        // Decided on the opening words, so that whatever follows them cannot change the result.
        if (failed->text.starts_with("Server offers no supported mechanism")) return providerBlocked;
        return classifySmtpReply(failed->text);
    }
    if (const auto* refused = error.as<MailError::TemporarilyRefused>()) {
        // The text can only turn this error into webLoginRequired. Any other reading is ignored,
        // including the badCredentials that unmatched text falls back to.
        if (classifySmtpReply(refused->text) == webLoginRequired) return webLoginRequired;
        return temporary;
    }
    return std::nullopt;
}

bool LoginRefusal::isBadCredentials(const MailError& error) { return fromError(error) == badCredentials; }

// nullopt covers both the refusals that waiting won't cure and errors that are no login refusal at
// all.
std::optional<std::chrono::seconds> LoginRefusal::retryDelay(const MailError& error) {
    const auto kind = fromError(error);
    if (kind == temporary) return std::chrono::seconds(30);
    if (kind == webLoginRequired) return std::chrono::seconds(10);
    return std::nullopt;
}

// Four kinds go into two error types, so the message has to keep the server's wording: fromError()
// can tell webLoginRequired from temporary, or providerBlocked from badCredentials, only by
// reading it again.
MailError LoginRefusal::mailError(std::string message) const {
    if (value_ == badCredentials || value_ == providerBlocked)
        return MailError::authenticationFailed(std::move(message));
    return MailError::temporarilyRefused(std::move(message));
}

std::string_view LoginRefusal::sentence() const {
    switch (value_) {
        case badCredentials:
            return "The server didn't accept the username or password.";
        case temporary:
            return "The server is refusing sign-ins for a moment.";
        case webLoginRequired:
            return "The server wants this sign-in confirmed in a browser.";
        case providerBlocked:
            return "The server doesn't allow this kind of sign-in for your account.";
    }
    return "The server didn't accept the username or password.";
}

// "535 5.7.8 Bad login" becomes "Bad login", and "NO [ALERT] Too many" becomes "Too many". The
// result is empty when the reply held nothing but protocol.
std::string LoginRefusal::serverWords(std::string_view reply) {
    std::string_view rest = text::trimWhitespaceAndNewlines(reply);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto dropWord = [&rest] {
        const auto space = rest.find_first_of(" \t");
        // The last word has no blank after it, so dropping it leaves an empty view.
        rest = space == std::string_view::npos ? std::string_view() : text::trimWhitespace(rest.substr(space));
    };
    if (rest.size() >= 3 && isDigit(rest[0]) && isDigit(rest[1]) && isDigit(rest[2]) &&
        (rest.size() == 3 || rest[3] == ' ' || rest[3] == '-')) {
        // SMTP: the reply code, then an enhanced status code ("5.7.8") when there is one.
        rest = text::trimWhitespace(rest.substr(rest.size() == 3 ? 3 : 4));
        const std::string_view first = rest.substr(0, rest.find_first_of(" \t"));
        // The shortest enhanced code, "5.7.8", has five characters; testing the size first also
        // makes front() and index 1 valid.
        if (first.size() >= 5 && isDigit(first.front()) && first[1] == '.' &&
            std::all_of(first.begin(), first.end(), [&](char c) { return isDigit(c) || c == '.'; }))
            dropWord();
        return std::string(rest);
    }
    // IMAP: the status word as servers write it (a "No" is a word of a sentence), then the
    // bracketed response code.
    const std::string_view status = rest.substr(0, rest.find_first_of(" \t"));
    if (status == "NO" || status == "BAD") dropWord();
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        // An unclosed bracket discards the rest, as nothing marks where the server's words would
        // begin.
        rest = close == std::string_view::npos ? std::string_view() : text::trimWhitespace(rest.substr(close + 1));
    }
    return std::string(rest);
}

std::optional<std::string> LoginRefusal::inWords(std::string_view reply, LoginRefusal kind) {
    const std::string words = serverWords(reply);
    // Equal texts mean that no protocol was removed. Both sides must be trimmed alike, or
    // surrounding blanks alone would count as protocol.
    if (words == text::trimWhitespaceAndNewlines(reply)) return std::nullopt;
    std::string said(kind.sentence());
    // "NO [AUTHENTICATIONFAILED]" leaves no words, so the sentence stands alone without empty
    // brackets.
    if (!words.empty()) said += " (" + words + ")";
    return said;
}

std::optional<std::string> LoginRefusal::inWords(const MailError& error) {
    const auto kind = fromError(error);
    if (!kind) return std::nullopt;
    if (const auto* failed = error.as<MailError::AuthenticationFailed>()) return inWords(failed->text, *kind);
    if (const auto* refused = error.as<MailError::TemporarilyRefused>()) return inWords(refused->text, *kind);
    return std::nullopt;
}

}  // namespace corvane
