/*
 * Decides which Authentication-Results fields of a message to believe and gathers their sender
 * checks into one SenderAuthentication. The account's server host selects a row of the provider
 * table, which sets the accepted authserv-ids and how many fields may be read. evaluate then walks
 * the fields from the top and stops at the first one it cannot read or does not believe, so
 * anything below that point has no influence. The rest of the code stores the Trust setting as
 * JSON and hashes Provider and Trust.
 */
#include "Trust/AuthenticationResults.h"

#include <algorithm>

#include "MIME/ParsedMessage.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"
#include "Trust/AuthenticationResultsHeader.h"
#include "Trust/RegistrableDomain.h"

namespace corvane {

namespace AuthenticationResults {

namespace {

bool sameIgnoringCase(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    // Two missing values count as equal, a missing and a present one do not. Two DKIM results with
    // neither header.d nor header.i are therefore taken as the same signer.
    if (!a || !b) return !a && !b;
    return text::lowercased(*a) == text::lowercased(*b);
}

// Two DKIM results come from the same signer when their domains (header.d) match, or, when
// neither names one, their identities (header.i) do.
bool sameSigner(const AuthResult& a, const AuthResult& b) {
    const auto da = a.property("header.d");
    const auto db = b.property("header.d");
    if (da && db) return sameIgnoringCase(da, db);
    if (!da && !db) return sameIgnoringCase(a.property("header.i"), b.property("header.i"));
    // Only one of the two names a domain, so they are kept as separate signers even if their
    // header.i values agree.
    return false;
}

}  // namespace

const std::vector<Provider>& providers() {
    // Built once on first use and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<Provider> table = {
        {"Google", {"gmail.com", "googlemail.com", "google.com"}, {"google.com"}, 1},
        {"iCloud", {"icloud.com", "me.com", "mac.com"}, {"icloud.com", "me.com"}, 4},
        {"Fastmail",
         {"fastmail.com", "fastmail.fm", "messagingengine.com"},
         {"messagingengine.com", "fastmail.com"},
         1},
        {"Microsoft",
         {"office365.com", "outlook.com", "hotmail.com", "live.com", "microsoft.com"},
         {"", "office365.com", "outlook.com", "microsoft.com", "hotmail.com"},
         1},
        {"Yahoo", {"yahoo.com", "aol.com"}, {"yahoo.com", "aol.com"}, 1},
        {"Zoho", {"zoho.com", "zoho.eu"}, {"zoho.com", "zoho.eu"}, 1},
    };
    return table;
}

std::optional<Provider> provider(std::string_view host) {
    // The host is reduced to its registrable domain first, so imap.gmail.com is looked up as
    // gmail.com and selects Google.
    const std::string domain = PrivacyShield::registrableDomain(text::lowercased(host));
    for (const auto& row : providers())
        if (row.accountDomains.contains(domain)) return row;
    return std::nullopt;
}

SenderAuthentication evaluate(std::span<const std::string> headers, std::string_view serverHost,
                              const Trust& trust) {
    const std::optional<Provider> found = provider(serverHost);
    std::set<std::string> extraIDs;
    if (const auto* also = std::get_if<Trust::AlsoAuthservIDs>(&trust.value))
        for (const auto& id : also->ids)
            if (!id.empty()) extraIDs.insert(text::lowercased(id));
    // Without a known provider one field may still be read, but only an id from extraIDs can make
    // it believed. A negative headerBlock is raised to 0 before the cast, as it would otherwise
    // turn into a huge unsigned limit.
    const std::size_t limit = found ? static_cast<std::size_t>(std::max(found->headerBlock, 0)) : 1;

    SenderAuthentication auth;
    bool believedAny = false;
    bool dkimClosed = false;
    for (std::size_t i = 0; i < headers.size() && i < limit; ++i) {
        const auto field = AuthenticationResultsHeader::parse(headers[i]);
        // An unreadable field ends the run instead of being skipped; otherwise a field below the
        // gap could be believed.
        if (!field) break;
        const std::string& id = field->authservID;
        const std::string key = id.empty() ? std::string() : PrivacyShield::registrableDomain(id);
        // The provider match uses the id's registrable domain, so mx.google.com matches
        // google.com, whereas the extra ids must match the whole id.
        const bool byProvider = found && found->authservDomains.contains(key);
        const bool believed = byProvider || (!id.empty() && extraIDs.contains(text::lowercased(id)));
        if (!believed) break;
        // A field without authserv-id is only the provider's own when nothing stands above it.
        if (id.empty() && i > 0) break;
        // The topmost believed field alone sets who is named as the verifier; later fields can add
        // results but not change the name.
        if (!believedAny) {
            auth.authservID = id.empty() ? std::string("Microsoft") : id;
            auth.verifiedBy = byProvider ? found->name : id;
            believedAny = true;
        }
        bool fieldReportedDKIM = false;
        for (const auto& result : field->results) {
            if (result.method == "dkim") {
                // DKIM results come from a single field, the first believed one that reports any.
                // If the top field has only spf and the second has dkim, the second supplies them
                // and a third field's dkim is ignored.
                if (dkimClosed) continue;
                fieldReportedDKIM = true;
                const bool seen =
                    std::any_of(auth.dkim.begin(), auth.dkim.end(),
                                [&](const AuthResult& kept) { return sameSigner(kept, result); });
                // Within that field the first result for a signer stays: with two results for
                // example.com, a fail listed first is not replaced by a later pass.
                if (!seen) auth.dkim.push_back(result);
            } else if (result.method == "spf") {
                // First come, first kept: a lower field can fill in a missing spf, dmarc or
                // compauth result but not replace one from above.
                if (!auth.spf) auth.spf = result;
            } else if (result.method == "dmarc") {
                if (!auth.dmarc) auth.dmarc = result;
            } else if (result.method == "compauth") {
                if (!auth.compauth) auth.compauth = result;
            }
        }
        // Set only after the whole field is read, so that several DKIM results in the same field
        // are all considered.
        if (fieldReportedDKIM) dkimClosed = true;
        if (id.empty()) break;
    }
    // Reached with no believed field, including when there are no headers at all. The reason tells
    // a silent known provider from an unknown server.
    if (!believedAny) {
        auth.notVerifiedReason =
            found ? "Not verified: " + found->name + " didn't report a sender check for this message."
                  : std::string("Not verified: this mail server isn't known to check senders.");
    }
    return auth;
}

SenderAuthentication evaluate(const ParsedMessage& message, std::string_view serverHost, const Trust& trust) {
    // The span passed on does not own its strings, so they are held here during the call.
    const std::vector<std::string> values = message.headers.all("Authentication-Results");
    return evaluate(values, serverHost, trust);
}

}  // namespace AuthenticationResults

void JsonCodec<AuthenticationResults::Trust>::write(const JsonWriter& out,
                                                    const AuthenticationResults::Trust& value) {
    using Trust = AuthenticationResults::Trust;
    if (const auto* also = std::get_if<Trust::AlsoAuthservIDs>(&value.value)) {
        out.oneOf("alsoAuthservIDs").set("_0", std::vector<std::string>(also->ids.begin(), also->ids.end()));
    } else {
        out.oneOf("providerOnly");
    }
}

JsonResult<AuthenticationResults::Trust> JsonCodec<AuthenticationResults::Trust>::read(const JsonReader& in) {
    using Trust = AuthenticationResults::Trust;
    auto found = in.oneOf({"providerOnly", "alsoAuthservIDs"});
    if (!found) return std::unexpected(std::move(found.error()));
    // The index follows the order of the names passed to oneOf, so reordering that list would swap
    // the two cases.
    if (found->index == 0) return Trust::providerOnly();
    auto ids = found->payload.required<std::vector<std::string>>("_0");
    if (!ids) return std::unexpected(std::move(ids.error()));
    // Going through a set drops repeated ids from the stored list.
    return Trust::alsoAuthservIDs(std::set<std::string>(ids->begin(), ids->end()));
}

}  // namespace corvane

std::size_t std::hash<corvane::AuthenticationResults::Provider>::operator()(
    const corvane::AuthenticationResults::Provider& value) const noexcept {
    const std::hash<std::string> hashText;
    std::size_t seed = hashText(value.name);
    // Sets iterate in sorted order, so equal providers feed the same sequence into the hash.
    for (const auto& domain : value.accountDomains) corvane::hashCombine(seed, hashText(domain));
    for (const auto& domain : value.authservDomains) corvane::hashCombine(seed, hashText(domain));
    corvane::hashCombine(seed, static_cast<std::size_t>(value.headerBlock));
    return seed;
}

std::size_t std::hash<corvane::AuthenticationResults::Trust>::operator()(
    const corvane::AuthenticationResults::Trust& value) const noexcept {
    // Starting from the variant index gives providerOnly and an empty list of extra ids different
    // seeds.
    std::size_t seed = value.value.index();
    if (const auto* also = std::get_if<corvane::AuthenticationResults::Trust::AlsoAuthservIDs>(&value.value))
        for (const auto& id : also->ids) corvane::hashCombine(seed, std::hash<std::string>{}(id));
    return seed;
}
