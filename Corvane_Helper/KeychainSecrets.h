#pragma once
// The keyring as the helper's engine reads and writes account secrets: the Keychain's calls,
// which answer on its worker thread, turned into awaitables that resume on the caller's executor.
#include <memory>

#include "HelperServices.h"

namespace corvane {

class Keychain;

struct KeychainSecrets {
    // Found gives the text; not found and a failed read both give nothing.
    static HelperServices::ReadSecret reader(std::shared_ptr<Keychain> keychain);
    // True when the keyring took the secret.
    static HelperServices::WriteSecret writer(std::shared_ptr<Keychain> keychain);
};

}  // namespace corvane
