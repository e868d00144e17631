#pragma once
// The keyring as the store uses it: read, write and delete one secret per account key. Each call
// reports once, on any thread; the store hops back to its main executor itself.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace corvane {

class KeychainPort {
public:
    struct Found {
        std::string secret;
        friend bool operator==(const Found&, const Found&) = default;
    };
    struct Failed {
        std::int32_t status = 0;
        std::string description;  // "Keychain: " and the system's sentence
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct NotFound {
        friend bool operator==(const NotFound&, const NotFound&) = default;
    };
    // What a person is told of a read that failed: a refusal (a locked keyring among them) says
    // access was denied, any other failure the keyring's own sentence.
    static std::string readFailureText(const Failed& failed);
    using ReadResult = std::variant<Found, Failed, NotFound>;
    // The failure's user-facing description.
    using WriteResult = std::expected<void, std::string>;

    virtual ~KeychainPort() = default;
    virtual void password(std::string key, std::function<void(ReadResult)> done) = 0;
    virtual void setPassword(std::string secret, std::string key, std::optional<std::string> email,
                             std::function<void(WriteResult)> done) = 0;
    virtual void deletePassword(std::string key, std::function<void()> done) = 0;
};

}  // namespace corvane
