#pragma once
// The secret store of the process: one item per account key (an account's password or token set,
// an AI provider's key, an approved certificate pin) in the desktop keyring. The app and the
// helper share the items through the protected place; when the process may not use it, the login
// place serves the whole process instead. An item found only in the login place moves to the
// protected place the first time it is read.
//
// Calls run on the keychain's one worker thread, one at a time in submission order; `done` is
// called on that thread (callers post back to their own executor). One Keychain per process.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace corvane {

class KeychainBackend;
struct KeychainAttributes;

class Keychain {
public:
    struct Found {
        std::string secret;
        friend bool operator==(const Found&, const Found&) = default;
    };
    struct Failed {
        std::int32_t status;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct NotFound {
        friend bool operator==(const NotFound&, const NotFound&) = default;
    };
    using ReadResult = std::variant<Found, Failed, NotFound>;

    struct KeychainError {
        std::int32_t status;
        // The store's sentence for the status when it gave one; else the fixed one for it.
        std::string message = {};
        // "Keyring: " and the message, or "error " and the status when there is none.
        std::string description() const;
        friend bool operator==(const KeychainError&, const KeychainError&) = default;
    };

    // The item service and the probe account.
    static constexpr std::string_view service = "app.tandrel.corvane";
    static constexpr std::string_view probeAccount = "app.tandrel.corvane.probe";
    // The signing team identifier (a build setting), ".", then the service.
    static std::string accessGroup();
    // The sentence for a status the stores report, in this platform's words; empty for a status
    // without one. Callers that turn a failed read into text use it.
    static std::string statusMessage(std::int32_t status);

    // "Corvane — " and the address trimmed of blanks, or the key when there is no address left;
    // the description and marker by whether the secret is a token set.
    static KeychainAttributes itemAttributes(std::string_view secret, std::string_view account,
                                             std::optional<std::string_view> email);

    explicit Keychain(std::shared_ptr<KeychainBackend> backend);
    // Runs what was submitted, then stops the worker.
    ~Keychain();
    Keychain(const Keychain&) = delete;
    Keychain& operator=(const Keychain&) = delete;

    void password(std::string key, std::function<void(ReadResult)> done);
    void setPassword(std::string secret, std::string key, std::optional<std::string> email,
                     std::function<void(std::expected<void, KeychainError>)> done);
    void deletePassword(std::string key, std::function<void()> done);

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The desktop's Secret Service through libsecret.
std::shared_ptr<KeychainBackend> makeSecretServiceKeychainBackend();

}  // namespace corvane
