/*
 * Checks one signature with OpenSSL's EVP interface, refusing wrong sizes first and answering
 * false on each failure along the way.
 */
#include "Kit/core/ArchiveSignature.h"

#include <memory>

#include <openssl/evp.h>

#include "Support/Base64Strict.h"
#include "Support/Text.h"

namespace corvane::ArchiveSignature {

bool verify(std::string_view publicKey, std::string_view signatureBase64, std::string_view archive) {
    if (publicKey.size() != 32) return false;
    const auto signature = Base64Strict::decode(text::trimWhitespaceAndNewlines(signatureBase64));
    if (!signature || signature->size() != 64) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.data()),
                                    publicKey.size()),
        &EVP_PKEY_free);
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest is null because Ed25519 does its own hashing; it also takes the message in one
    // call, not in updates.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // Only 1 means a match; comparing with it keeps a negative error code from reading as true.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
                            reinterpret_cast<const unsigned char*>(archive.data()), archive.size()) == 1;
}

}  // namespace corvane::ArchiveSignature
