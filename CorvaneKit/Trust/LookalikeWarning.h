#pragma once
// The sender (or link host) lookalike check's finding, with the sentence the reader shows.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct LookalikeWarning {
    enum class Reason {
        imitatesDomain,
        displayNameMismatch,
        brandInUnrelatedDomain,
        internationalCharacters
    };

    Reason reason = Reason::imitatesDomain;
    // The sender address's domain, lower-cased, as written (not reduced).
    std::string senderDomain;
    // The domain the sender seems to imitate; absent for international characters.
    std::optional<std::string> imitates;

    // The user-facing sentence.
    std::string message() const;

    // The case name; nothing for any other text.
    static std::string_view rawValue(Reason reason);
    static std::optional<Reason> reasonFromRawValue(std::string_view text);

    friend bool operator==(const LookalikeWarning&, const LookalikeWarning&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::LookalikeWarning> {
    std::size_t operator()(const corvane::LookalikeWarning& value) const noexcept;
};
