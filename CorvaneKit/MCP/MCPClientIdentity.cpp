/*
 * Creates the identity used when no app could be determined, describes in a sentence how far an
 * identity can be relied on, and provides its JSON form and hash. The trust level steers the
 * description, and the optional fields refine it. Both JSON directions use the same member names,
 * so a renamed member has to change in both.
 */
#include "MCP/MCPClientIdentity.h"

#include "Support/HashCombine.h"

namespace corvane {

// Every such identity gets the same key, so the key can't tell two unidentified apps apart. The
// reason travels in executablePath, which holds no path in this case.
MCPClientIdentity MCPClientIdentity::unidentified(std::string reason) {
    MCPClientIdentity identity;
    identity.key = "unidentified";
    identity.displayName = "Unidentified app";
    identity.trust = Trust::unidentified;
    identity.executablePath = std::move(reason);
    return identity;
}

std::string MCPClientIdentity::trustDescription() const {
    std::string sentence;
    switch (trust) {
        case Trust::signed_:
            // A signed identity without a team is described as part of the system. With team "T1"
            // and signing id "tool" the sentence is "Signed by developer team T1 (tool)".
            sentence =
                teamID ? "Signed by developer team " + *teamID : std::string("Part of the operating system");
            if (signingID) sentence += " (" + *signingID + ")";
            return sentence;
        case Trust::pathOnly:
            // The script is named first when there is one, because the executable is then only
            // what runs it.
            if (scriptPath) return "Not code-signed — identified by its script " + *scriptPath;
            return "Not code-signed — identified by this exact build at its file path only";
        case Trust::unidentified:
            // Leaves the switch for the general sentence below, which also answers for a value
            // outside the enum.
            break;
    }
    return "Couldn't identify the app that started the connection";
}

void JsonCodec<MCPClientIdentity>::write(const JsonWriter& out, const MCPClientIdentity& identity) {
    out.object()
        .set("key", identity.key)
        .set("displayName", identity.displayName)
        .set("trust", identity.trust)
        .set("teamID", identity.teamID)
        .set("signingID", identity.signingID)
        .set("executablePath", identity.executablePath)
        .set("scriptPath", identity.scriptPath)
        .set("via", identity.via)
        .set("hostApp", identity.hostApp);
}

JsonResult<MCPClientIdentity> JsonCodec<MCPClientIdentity>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    MCPClientIdentity identity;
    // Team, signing id, script and host app may be absent, which matches their optional fields;
    // the other members must be present.
    o.required("key", identity.key)
        .required("displayName", identity.displayName)
        .required("trust", identity.trust)
        .optional("teamID", identity.teamID)
        .optional("signingID", identity.signingID)
        .required("executablePath", identity.executablePath)
        .optional("scriptPath", identity.scriptPath)
        .required("via", identity.via)
        .optional("hostApp", identity.hostApp);
    return o.result(std::move(identity));
}

}  // namespace corvane

// Equal identities must give equal hashes, so a field may be mixed in only if equality compares it
// too. The order of the steps affects the result.
std::size_t std::hash<corvane::MCPClientIdentity>::operator()(
    const corvane::MCPClientIdentity& identity) const noexcept {
    using corvane::hashCombine;
    const std::hash<std::string> text;
    const auto optionalText = [&](const std::optional<std::string>& value) {
        // An absent text contributes 0; a present one, even when empty, is mixed with 1 first.
        return value ? corvane::hashCombined(1, text(*value)) : 0;
    };
    std::size_t seed = text(identity.key);
    hashCombine(seed, text(identity.displayName));
    hashCombine(seed, static_cast<std::size_t>(identity.trust));
    hashCombine(seed, optionalText(identity.teamID));
    hashCombine(seed, optionalText(identity.signingID));
    hashCombine(seed, text(identity.executablePath));
    hashCombine(seed, optionalText(identity.scriptPath));
    // The count goes in before the names, marking how many of the following values belong to the
    // list: two names add 2 and then their two hashes, an empty list just 0.
    hashCombine(seed, identity.via.size());
    for (const std::string& name : identity.via) hashCombine(seed, text(name));
    hashCombine(seed, optionalText(identity.hostApp));
    return seed;
}
