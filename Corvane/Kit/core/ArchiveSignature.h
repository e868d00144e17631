#pragma once
// The Ed25519 check of an update archive: the signature must be over the archive's exact bytes
// under the build's public key, before anything looks inside it.
#include <string_view>

namespace corvane::ArchiveSignature {

// `publicKey`: the 32 key bytes; `signatureBase64`: the feed's base64 text of the 64-byte
// signature. False for a malformed key or signature as for a wrong one.
bool verify(std::string_view publicKey, std::string_view signatureBase64, std::string_view archive);

}  // namespace corvane::ArchiveSignature
