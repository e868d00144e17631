/*
 * Builds, stores and hashes an account record, and answers questions derived from its fields. The
 * codec's write and read share one set of key names, so a key changed in one must change in the
 * other. Optional fields keep absent apart from present throughout, in the JSON, in equality and
 * in the hash.
 */
#include "Accounts/MailAccount.h"

#include "Support/HashCombine.h"

namespace corvane {

// Inside the initialisers the names mean the parameters, which are moved from; code added to the
// body would find the moved ones emptied unless it used this->.
MailAccount::MailAccount(Uuid id, std::string email, std::string name, std::string username, ServerSettings imap,
                         ServerSettings smtp, bool smtpSavesSentCopy, std::optional<std::string> presetID,
                         std::optional<std::string> signature, std::optional<std::int64_t> colorIndex,
                         std::optional<AccountAuth> auth)
    : id(id),
      email(std::move(email)),
      name(std::move(name)),
      username(std::move(username)),
      imap(std::move(imap)),
      smtp(std::move(smtp)),
      smtpSavesSentCopy(smtpSavesSentCopy),
      presetID(std::move(presetID)),
      signature(std::move(signature)),
      colorIndex(colorIndex),
      auth(std::move(auth)) {}

MailAddress MailAccount::address() const {
    // Only an empty name becomes nullopt here; one made of blanks is passed on as it stands.
    return MailAddress(name.empty() ? std::nullopt : std::optional<std::string_view>(name), email);
}

bool MailAccount::hasInsecureServer() const {
    return imap.isInsecureForRemoteHost() || smtp.isInsecureForRemoteHost();
}

// An absent auth and a stored password give the same answer here, yet two accounts differing only
// in that compare unequal.
AccountAuth MailAccount::authMethod() const { return auth.value_or(AccountAuth::password()); }

// Every stored method other than password counts as OAuth.
bool MailAccount::usesOAuth() const { return auth && !auth->isPassword(); }

void JsonCodec<MailAccount>::write(const JsonWriter& out, const MailAccount& value) {
    out.object()
        .set("id", value.id)
        .set("email", value.email)
        .set("name", value.name)
        .set("username", value.username)
        .set("imap", value.imap)
        .set("smtp", value.smtp)
        .set("smtpSavesSentCopy", value.smtpSavesSentCopy)
        .set("presetID", value.presetID)
        .set("signature", value.signature)
        .set("colorIndex", value.colorIndex)
        .set("identities", value.identities)
        .set("auth", value.auth);
}

JsonResult<MailAccount> JsonCodec<MailAccount>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    // Filled in place, so an optional key that is missing leaves its field absent. Nothing is
    // checked between the fields; o.result decides at the end whether the value is handed out.
    MailAccount value;
    o.required("id", value.id)
        .required("email", value.email)
        .required("name", value.name)
        .required("username", value.username)
        .required("imap", value.imap)
        .required("smtp", value.smtp)
        .required("smtpSavesSentCopy", value.smtpSavesSentCopy)
        .optional("presetID", value.presetID)
        .optional("signature", value.signature)
        .optional("colorIndex", value.colorIndex)
        .optional("identities", value.identities)
        .optional("auth", value.auth);
    return o.result(std::move(value));
}

}  // namespace corvane

// Mixes the same fields that the defaulted equality compares. A new field may be left out at the
// cost of more collisions, but nothing outside equality may be mixed in, or equal accounts could
// hash differently.
std::size_t std::hash<corvane::MailAccount>::operator()(const corvane::MailAccount& value) const noexcept {
    std::size_t seed = std::hash<corvane::Uuid>{}(value.id);
    auto mix = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    const std::hash<std::string> text;
    // The added 1 sets a present value apart from an absent one: where an integer hashes to
    // itself, colour slot 0 mixes 1 and no colour mixes 0.
    auto optionalText = [&](const std::optional<std::string>& field) { mix(field ? text(*field) + 1 : 0); };
    mix(text(value.email));
    mix(text(value.name));
    mix(text(value.username));
    mix(std::hash<corvane::ServerSettings>{}(value.imap));
    mix(std::hash<corvane::ServerSettings>{}(value.smtp));
    mix(value.smtpSavesSentCopy ? 1 : 0);
    optionalText(value.presetID);
    optionalText(value.signature);
    mix(value.colorIndex ? std::hash<std::int64_t>{}(*value.colorIndex) + 1 : 0);
    if (value.identities) {
        // The length goes in first, so an empty list mixes 1, a list of two mixes 3 and then both
        // hashes, and an absent list mixes 0.
        mix(value.identities->size() + 1);
        for (const corvane::MailIdentity& identity : *value.identities) mix(std::hash<corvane::MailIdentity>{}(identity));
    } else {
        mix(0);
    }
    mix(value.auth ? std::hash<corvane::AccountAuth>{}(*value.auth) + 1 : 0);
    return seed;
}
