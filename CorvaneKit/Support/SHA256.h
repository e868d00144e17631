#pragma once
// SHA-256 (FIPS 180-4) of a byte string: the PKCE challenge and certificate fingerprints.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace corvane::SHA256 {

using Digest = std::array<std::uint8_t, 32>;

Digest hash(std::span<const std::uint8_t> bytes);
// The digest of a text's bytes as they stand (UTF-8 for text).
Digest hash(std::string_view bytes);

// The same digest fed piece by piece, for files too large to hold in memory.
class Hasher {
public:
    Hasher();
    ~Hasher();
    Hasher(Hasher&&) noexcept;
    Hasher& operator=(Hasher&&) noexcept;

    void update(std::span<const std::uint8_t> bytes);
    void update(std::string_view bytes);
    // The digest of everything fed so far; the hasher then starts again from nothing.
    Digest finish();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace corvane::SHA256
