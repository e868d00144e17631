/*
 * Computes SHA-256 through OpenSSL's EVP interface, in one call or piece by piece. The text
 * overloads pass their characters on as bytes, so equal bytes give equal digests whichever
 * overload takes them. A Hasher is ready for input once constructed, and finishing one digest
 * prepares its context for the next. A failing OpenSSL call surfaces as a std::runtime_error.
 */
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

struct Hasher::Context {
    EVP_MD_CTX* md = nullptr;
    ~Context() { EVP_MD_CTX_free(md); }
};

namespace {
void start(EVP_MD_CTX* md) {
    if (md == nullptr || EVP_DigestInit_ex(md, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is unavailable");
}
}  // namespace

Hasher::Hasher() : context_(std::make_unique<Context>()) {
    // EVP_MD_CTX_new may return null, which start() turns into the exception; context_ is already
    // built by then, so it is released.
    context_->md = EVP_MD_CTX_new();
    start(context_->md);
}

Hasher::~Hasher() = default;
Hasher::Hasher(Hasher&&) noexcept = default;
Hasher& Hasher::operator=(Hasher&&) noexcept = default;

void Hasher::update(std::span<const std::uint8_t> bytes) {
    if (EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()) != 1)
        throw std::runtime_error("SHA-256 is unavailable");
}

void Hasher::update(std::string_view bytes) {
    update(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Digest Hasher::finish() {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_->md, digest.data(), &length) != 1 || length != digest.size())
        throw std::runtime_error("SHA-256 is unavailable");
    // A finalised context takes no further updates until it is initialised again.
    start(context_->md);
    return digest;
}

}  // namespace corvane::SHA256
