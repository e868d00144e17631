#include "Support/SHA256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace corvane::SHA256 {

Digest hash(std::span<const std::uint8_t> bytes) {
    Digest digest{};
    unsigned int length = 0;
    // EVP_Digest only fails when the library cannot allocate its context: nothing to recover.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size()) {
        throw std::runtime_error("SHA-256 is unavailable");
    }
    return digest;
}

Digest hash(std::string_view bytes) {
    return hash(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace corvane::SHA256
