/*
 * Turns a token set into the JSON text that is stored as a secret, reads it back and tests its
 * expiry. Both directions take their options from one function, so the date is written and read in
 * the same unit. The codec's write and read have to agree on key names, since texts already stored
 * are read back by them.
 */
#include "SignIn/OAuthTokenSet.h"

namespace corvane {

namespace {

JsonOptions tokenSetOptions() {
    JsonOptions options;
    options.dates = JsonDateCoding::secondsSince1970;
    return options;
}

}  // namespace

void JsonCodec<OAuthTokenSet>::write(const JsonWriter& out, const OAuthTokenSet& value) {
    out.object()
        .set("kind", OAuthTokenSet::kKind)
        .set("provider", value.provider.rawValue())
        .set("accessToken", value.accessToken)
        .set("refreshToken", value.refreshToken)
        .set("expiresAt", value.expiresAt);
}

JsonResult<OAuthTokenSet> JsonCodec<OAuthTokenSet>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    OAuthTokenSet set;
    std::string kind;
    object.required("kind", kind);
    // Judged only once the key was read, so a missing kind isn't also treated as a wrong one.
    if (object.ok() && kind != OAuthTokenSet::kKind) object.fail("Not a Corvane token set");
    std::string provider;
    object.required("provider", provider);
    if (object.ok()) {
        if (const auto known = OAuthProvider::fromRawValue(provider)) {
            set.provider = *known;
        } else {
            object.fail("Unknown sign-in provider");
        }
    }
    object.required("accessToken", set.accessToken)
        .required("refreshToken", set.refreshToken)
        .required("expiresAt", set.expiresAt);
    return object.result(std::move(set));
}

std::string OAuthTokenSet::serialized() const {
    auto text = encodeJson(*this, tokenSetOptions());
    return text ? std::move(*text) : std::string();
}

std::optional<OAuthTokenSet> OAuthTokenSet::fromSerialized(std::string_view text) {
    if (!text.starts_with('{')) return std::nullopt;
    auto set = decodeJson<OAuthTokenSet>(text, tokenSetOptions());
    if (!set) return std::nullopt;
    return std::move(*set);
}

bool OAuthTokenSet::isExpiring(Date moment, std::chrono::seconds leeway) const {
    // With expiresAt at 1000 s and a leeway of 300 s, moment 700 already counts as expiring and
    // 699 does not.
    return moment + leeway >= expiresAt;
}

}  // namespace corvane
