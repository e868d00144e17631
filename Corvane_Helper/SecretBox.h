#pragma once
// One account's secret in its keyring form (a password, or a token set's serialised text),
// shared by the closures a session and its token manager hold. A refresh writes the new token
// set here before the keyring, so the session's later logins use it even when the keyring write
// fails. Reads and writes may come from any thread; each is whole.
#include <mutex>
#include <optional>
#include <string>

namespace corvane {

class SecretBox {
public:
    explicit SecretBox(std::optional<std::string> stored) : stored_(std::move(stored)) {}

    std::optional<std::string> stored() const;
    void setStored(std::optional<std::string> value);

private:
    mutable std::mutex lock_;
    std::optional<std::string> stored_;
};

}  // namespace corvane
