#pragma once
// A keyring for benchmarks of the store: every account has the one password, and writes succeed.
#include <string>
#include <utility>

#include "MailStore/core/KeychainPort.h"

namespace corvane::bench {

class PresetKeychain final : public KeychainPort {
public:
    explicit PresetKeychain(std::string password = "secret") : password_(std::move(password)) {}
    void password(std::string, std::function<void(ReadResult)> done) override { done(Found{password_}); }
    void setPassword(std::string, std::string, std::optional<std::string>, std::function<void(WriteResult)> done) override {
        done({});
    }
    void deletePassword(std::string, std::function<void()> done) override { done(); }

private:
    std::string password_;
};

}  // namespace corvane::bench
