#pragma once
// The store's keyring port over the process's keychain: results keep their status and carry the
// user-facing sentence ("Keyring: ..."); they arrive on the keychain's worker thread and the store
// hops back to its main executor itself.
#include <memory>

#include "core/KeychainPort.h"

namespace corvane {

class Keychain;

class KeychainStorePort final : public KeychainPort {
public:
    explicit KeychainStorePort(std::shared_ptr<Keychain> keychain) : keychain_(std::move(keychain)) {}

    void password(std::string key, std::function<void(ReadResult)> done) override;
    void setPassword(std::string secret, std::string key, std::optional<std::string> email,
                     std::function<void(WriteResult)> done) override;
    void deletePassword(std::string key, std::function<void()> done) override;

private:
    std::shared_ptr<Keychain> keychain_;
};

}  // namespace corvane
