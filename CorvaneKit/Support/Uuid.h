#pragma once
// A 128-bit universally unique identifier: random version 4, written upper-case in the canonical
// 8-4-4-4-12 form, read in either case.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    Uuid() = default;  // the nil UUID
    explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    // A fresh random (version 4) UUID from OpenSSL's generator.
    static Uuid random();
    // Reads the canonical 36-character form, letters in either case; anything else is nullopt.
    static std::optional<Uuid> parse(std::string_view text);

    // Canonical text, upper-case: "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
    std::string string() const;
    // The same text appended to `out`, for keys built in one buffer.
    void appendString(std::string& out) const;
    const Bytes& bytes() const { return bytes_; }
    bool isNil() const;

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend std::strong_ordering operator<=>(const Uuid&, const Uuid&) = default;

private:
    Bytes bytes_{};
};

}  // namespace corvane

template <>
struct std::hash<corvane::Uuid> {
    std::size_t operator()(const corvane::Uuid& id) const noexcept;
};
