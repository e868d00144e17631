#include "Codes/NormalizedLink.h"

#include <cstddef>
#include <optional>

#include "Support/Text.h"
#include "Support/URLComponents.h"

namespace corvane {

namespace {

// Where a component's view starts in the text it was cut from.
std::size_t offsetIn(const std::string& text, std::string_view part) {
    return static_cast<std::size_t>(part.data() - text.data());
}

}  // namespace

std::string normalizedLinkComponents(std::string_view link) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(link);
    const std::optional<URLComponents> components = URLComponents::parse(trimmed);
    if (!components) return std::string(link);
    const std::string& written = components->string();

    // Rebuilt piece by piece from the parsed positions, so that everything not named here (user,
    // port, query, the path's letter case) stays exactly as written.
    std::string out;
    out.reserve(written.size() + 1);
    std::size_t copied = 0;
    if (const auto scheme = components->scheme()) {
        const std::size_t at = offsetIn(written, *scheme);
        out.append(written, copied, at - copied);
        out += text::asciiLowercased(*scheme);
        copied = at + scheme->size();
    }
    if (const auto host = components->percentEncodedHost()) {
        const std::size_t at = offsetIn(written, *host);
        out.append(written, copied, at - copied);
        out += text::lowercased(*host);
        copied = at + host->size();
    }
    const std::string_view path = components->percentEncodedPath();
    const std::size_t pathAt = offsetIn(written, path);
    out.append(written, copied, pathAt - copied);
    out += path.empty() ? std::string_view("/") : path;
    copied = pathAt + path.size();
    std::size_t end = written.size();
    if (const auto fragment = components->percentEncodedFragment()) end = offsetIn(written, *fragment) - 1;
    if (end > copied) out.append(written, copied, end - copied);
    return out;
}

}  // namespace corvane
