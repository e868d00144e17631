/*
 * Builds the block-rule JSON once, on first use, and hands every caller a reference to the same
 * string.
 */
#include "MIME/RemoteContentRules.h"

#include <array>

namespace corvane::RemoteContentRules {

const std::string& json() {
    static const std::string rules = [] {
        static constexpr std::array<std::string_view, 3> patterns{"^https?:", "^wss?:", "^ftps?:"};
        std::string out = "[";
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            if (i > 0) out += ",";
            out += R"({"trigger":{"url-filter":")";
            // Pasted in unescaped: a pattern with a quote or backslash must already be escaped for
            // JSON.
            out += patterns[i];
            out += R"("},"action":{"type":"block"}})";
        }
        out += "]";
        return out;
    }();
    return rules;
}

}  // namespace corvane::RemoteContentRules
