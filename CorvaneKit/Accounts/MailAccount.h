#pragma once
// One configured mail account. The record holds no secret: passwords and sign-in tokens live
// in the keyring per account. The account file keeps an array of these (pretty, sorted keys).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/AccountAuth.h"
#include "Accounts/MailIdentity.h"
#include "Accounts/ServerSettings.h"
#include "MIME/MailAddress.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct MailAccount {
    Uuid id;
    std::string email;
    std::string name;  // display name for outgoing mail; may be empty
    std::string username;
    ServerSettings imap;
    ServerSettings smtp;
    // The provider's SMTP server files sent mail itself, so a copy stored by us would be a duplicate.
    bool smtpSavesSentCopy = false;
    std::optional<std::string> presetID;  // absent for a manual setup
    std::optional<std::string> signature;
    // Slot in the 24-colour account palette (readers take it modulo 24); absent when none was chosen.
    std::optional<std::int64_t> colorIndex;
    std::optional<std::vector<MailIdentity>> identities;
    std::optional<AccountAuth> auth;  // absent means password

    MailAccount() = default;
    // Every field but `identities`, which always starts absent.
    MailAccount(Uuid id, std::string email, std::string name, std::string username, ServerSettings imap,
                ServerSettings smtp, bool smtpSavesSentCopy, std::optional<std::string> presetID = {},
                std::optional<std::string> signature = {}, std::optional<std::int64_t> colorIndex = {},
                std::optional<AccountAuth> auth = {});

    // The account's own address for a From field; an empty or blank name gives no display name.
    MailAddress address() const;
    // The IMAP server, or else the SMTP server, is insecure towards a remote host.
    bool hasInsecureServer() const;
    // `auth`, or password when absent.
    AccountAuth authMethod() const;
    bool usesOAuth() const;

    friend bool operator==(const MailAccount&, const MailAccount&) = default;
};

// The seven required keys always; presetID, signature, colorIndex, identities and auth only
// when present. Unknown keys are ignored.
template <>
struct JsonCodec<MailAccount> {
    static void write(const JsonWriter& out, const MailAccount& value);
    static JsonResult<MailAccount> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MailAccount> {
    std::size_t operator()(const corvane::MailAccount& value) const noexcept;
};
