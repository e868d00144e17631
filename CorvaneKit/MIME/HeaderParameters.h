#pragma once
// A structured header value such as Content-Type or Content-Disposition: a main value and its
// parameters, with RFC 2231 continuations and charset-tagged values joined and decoded.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct HeaderParameters {
    // The part before the first ";" outside quotes, trimmed and lower-cased ("multipart/mixed",
    // "attachment"); may be empty.
    std::string value;
    // Lower-cased parameter name to its unquoted value (case kept). RFC 2231 pieces
    // ("name*0*=", "name*=charset'lang'...") are stored joined and decoded under the base name.
    std::map<std::string, std::string, std::less<>> params;

    // Never fails: segments without "=" are ignored, bad percent escapes stay literal. Values are
    // not RFC 2047-decoded.
    static HeaderParameters parse(std::string_view text);

    // The parameter with the name lower-cased, or nullopt.
    std::optional<std::string> param(std::string_view name) const;

    friend bool operator==(const HeaderParameters&, const HeaderParameters&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::HeaderParameters> {
    std::size_t operator()(const corvane::HeaderParameters& parameters) const noexcept;
};
