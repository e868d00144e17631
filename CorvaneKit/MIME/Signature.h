#pragma once
// Places the user's signature into a plain-text body: below the text of a new message, above the
// quoted part of a reply or forward (a body that begins with two line feeds).
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct Signature {
    // The signature separator line.
    static constexpr std::string_view delimiter = "-- ";

    // `body` with the signature block ("\n\n-- \n" and the trimmed signature) placed; `body`
    // unchanged when the signature is absent or blank, the block alone when the body is blank.
    static std::string apply(const std::optional<std::string>& signature, std::string_view body);
};

}  // namespace corvane
