/*
 * Keeps a map from correspondent to the last From used, filled by remember, queried by lastFromFor
 * and saved as JSON; both methods lower-case the key, which is what makes lookups ignore case.
 */
#include "Compose/IdentityMemory.h"

#include "MIME/MailAddress.h"
#include "Support/Text.h"

namespace corvane {

void IdentityMemory::remember(std::string_view from, const std::vector<std::string>& correspondents) {
    // Assignment overwrites, so a later From replaces the earlier one for the same correspondent,
    // and entries for others stay.
    for (const std::string& correspondent : correspondents)
        if (MailAddress::looksValid(correspondent))
            lastFrom[text::lowercased(correspondent)] = std::string(from);
}

std::optional<std::string> IdentityMemory::lastFromFor(std::optional<std::string_view> correspondent) const {
    if (!correspondent) return std::nullopt;
    // Only case is folded here: a "+tag" address has its own entry.
    const auto found = lastFrom.find(text::lowercased(*correspondent));
    if (found == lastFrom.end()) return std::nullopt;
    return found->second;
}

void JsonCodec<IdentityMemory>::write(const JsonWriter& out, const IdentityMemory& value) {
    out.object().set("lastFrom", value.lastFrom);
}

JsonResult<IdentityMemory> JsonCodec<IdentityMemory>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    IdentityMemory value;
    o.required("lastFrom", value.lastFrom);
    return o.result(std::move(value));
}

}  // namespace corvane
