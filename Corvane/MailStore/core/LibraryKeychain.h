#pragma once
// The store's keyring port over the library's Keychain (the desktop keyring through the Secret
// Service in the app, an in-memory backend in tests).
#include <memory>

#include "MailStore/core/KeychainPort.h"

namespace corvane {

class Keychain;

class LibraryKeychain final : public KeychainPort {
public:
    explicit LibraryKeychain(std::shared_ptr<Keychain> keychain);

    void password(std::string key, std::function<void(ReadResult)> done) override;
    void setPassword(std::string secret, std::string key, std::optional<std::string> email,
                     std::function<void(WriteResult)> done) override;
    void deletePassword(std::string key, std::function<void()> done) override;

private:
    std::shared_ptr<Keychain> keychain_;
};

}  // namespace corvane
