#pragma once
// A keyring for benchmarks of the store: every account has a password, and writes succeed.
#include "MailStore/core/KeychainPort.h"

namespace corvane::bench {

class PresetKeychain final : public KeychainPort {
public:
    void password(std::string, std::function<void(ReadResult)> done) override { done(Found{"secret"}); }
    void setPassword(std::string, std::string, std::optional<std::string>, std::function<void(WriteResult)> done) override {
        done({});
    }
    void deletePassword(std::string, std::function<void()> done) override { done(); }
};

}  // namespace corvane::bench
