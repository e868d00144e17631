#pragma once
// What a refused IMAP or SMTP login means: bad credentials, a passing refusal, a demand to
// confirm the sign-in in a browser, or a provider that forbids this kind of access. Read from
// IMAP response codes (RFC 5530 and "webalert"), SMTP reply and enhanced status codes (RFC 3463)
// and known phrases.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "MIME/MailError.h"

namespace corvane {

class LoginRefusal {
public:
    enum Value : std::uint8_t { badCredentials, temporary, webLoginRequired, providerBlocked };

    constexpr LoginRefusal(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }     // NOLINT: switch and compare as the case

    // The case name.
    std::string_view rawValue() const;
    // The case whose name is exactly `text`; nullopt otherwise.
    static std::optional<LoginRefusal> fromRawValue(std::string_view text);

    // The phrase lists, lower-case, each matched as a substring of the lower-cased text.
    static std::span<const std::string_view> webLoginPhrases();
    static std::span<const std::string_view> providerBlockPhrases();
    static std::span<const std::string_view> temporaryPhrases();

    // An IMAP server's refusal text (the tagged NO or BAD line).
    static LoginRefusal classify(std::string_view text);
    // An SMTP reply code and the text after it.
    static LoginRefusal classify(int code, std::string_view text);
    // A whole SMTP reply line; a line without a plain three-digit code (a continuation line such
    // as "535-...", or no code at all) is read as an IMAP text.
    static LoginRefusal classifySmtpReply(std::string_view reply);
    // The bracketed response code of a lower-cased text that opens with "[", "no [" or "bad ["
    // (spaces and tabs aside): its first word. nullopt when there is none.
    static std::optional<std::string> responseCode(std::string_view lowercasedText);

    // The kind of a refused login error: authenticationFailed and temporarilyRefused only.
    static std::optional<LoginRefusal> fromError(const MailError& error);
    static bool isBadCredentials(const MailError& error);
    // How long to wait before trying again: 30 s for temporary, 10 s for webLoginRequired.
    static std::optional<std::chrono::seconds> retryDelay(const MailError& error);

    // authenticationFailed for bad credentials and provider blocks, temporarilyRefused for the
    // other two, each carrying `message`.
    MailError mailError(std::string message) const;

    // What the refusal means, in one sentence for the person.
    std::string_view sentence() const;
    // A server's refusal without its protocol: the IMAP status and response code ("NO
    // [AUTHENTICATIONFAILED]"), the SMTP reply and enhanced status codes ("535 5.7.8").
    static std::string serverWords(std::string_view reply);
    // A refusal the server put in protocol, read as words: the class's sentence, then the
    // server's own words in brackets. nullopt for a text without protocol (Corvane's own words).
    static std::optional<std::string> inWords(std::string_view reply, LoginRefusal kind);
    // The same for a refused login's error (authenticationFailed and temporarilyRefused only).
    static std::optional<std::string> inWords(const MailError& error);

private:
    Value value_;
};

}  // namespace corvane
