/*
 * Derives from a stored sending identity what a message header needs, and codes and hashes it.
 * Reply-To and always-Bcc stay as raw text and are parsed on each call, so nothing derived can go
 * stale. The constructor trims the address, but withAddress() and the JSON reader store theirs as
 * given, so code here can't assume that `email` is trimmed.
 */
#include "Accounts/MailIdentity.h"

#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

MailIdentity::MailIdentity(Uuid id, std::string name, std::string_view email, std::optional<std::string> signature,
                           std::string replyTo, std::string alwaysBcc, bool catchAll)
    : id(id),
      name(std::move(name)),
      email(text::trimWhitespaceAndNewlines(email)),
      signature(std::move(signature)),
      replyTo(std::move(replyTo)),
      alwaysBcc(std::move(alwaysBcc)),
      catchAll(catchAll) {}

namespace {

// An entry that parses but doesn't look valid is dropped without a report, so the result may be
// shorter than the typed list, or empty.
std::vector<MailAddress> plausibleAddresses(std::string_view list) {
    std::vector<MailAddress> out;
    for (MailAddress& address : MailAddress::parseList(list))
        if (MailAddress::looksValid(address.email)) out.push_back(std::move(address));
    return out;
}

}  // namespace

MailAddress MailIdentity::address() const {
    return MailAddress(name.empty() ? std::nullopt : std::optional<std::string_view>(name), email);
}

std::string MailIdentity::domain() const {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(email);
    // The last "@" counts, since a quoted local part may hold one: "\"a@b\"@Example.ORG" gives
    // "example.org". "ann@" gives an empty domain, just as a text without "@" does.
    const std::size_t at = trimmed.rfind('@');
    if (at == std::string_view::npos) return {};
    return text::lowercased(trimmed.substr(at + 1));
}

std::vector<MailAddress> MailIdentity::replyToAddresses() const { return plausibleAddresses(replyTo); }

std::vector<MailAddress> MailIdentity::alwaysBccAddresses() const { return plausibleAddresses(alwaysBcc); }

// The copy keeps the id, so it still names the stored identity although the two no longer compare
// equal.
MailIdentity MailIdentity::withAddress(std::string_view address) const {
    MailIdentity copy = *this;
    copy.email = std::string(address);
    copy.catchAll = false;
    return copy;
}

void JsonCodec<MailIdentity>::write(const JsonWriter& out, const MailIdentity& value) {
    out.object()
        .set("id", value.id)
        .set("name", value.name)
        .set("email", value.email)
        .set("signature", value.signature)
        .set("replyTo", value.replyTo)
        .set("alwaysBcc", value.alwaysBcc)
        .set("catchAll", value.catchAll);
}

JsonResult<MailIdentity> JsonCodec<MailIdentity>::read(const JsonReader& in) {
    // Fields as stored: only the initialiser trims the address.
    JsonObjectReader o(in);
    MailIdentity value;
    o.required("id", value.id)
        .required("name", value.name)
        .required("email", value.email)
        .optional("signature", value.signature)
        .required("replyTo", value.replyTo)
        .required("alwaysBcc", value.alwaysBcc)
        .required("catchAll", value.catchAll);
    return o.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::MailIdentity>::operator()(const corvane::MailIdentity& value) const noexcept {
    std::size_t seed = std::hash<corvane::Uuid>{}(value.id);
    auto mix = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    const std::hash<std::string> text;
    mix(text(value.name));
    mix(text(value.email));
    // The added 1 keeps an empty signature's hash from matching the 0 of an absent one merely
    // because the text hashes to 0.
    mix(value.signature ? text(*value.signature) + 1 : 0);
    mix(text(value.replyTo));
    mix(text(value.alwaysBcc));
    mix(value.catchAll ? 1 : 0);
    return seed;
}
