#pragma once
// The desktop's Secret Service (GNOME Keyring, KWallet, KeePassXC, ...) through libsecret, as the
// small set of blocking calls our secret stores need. Items are found by attribute subset, as the
// service does; a filter narrows the matches further (the service cannot ask for an attribute to
// be absent). Calls block; callers run them on their own worker, never on a UI thread.
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvane {

struct SecretServiceError {
    enum class Kind : std::uint8_t {
        unavailable,  // no Secret Service answers on the session bus (or there is no bus)
        locked,       // the keyring is locked and was not unlocked (prompt dismissed or impossible)
        refused,      // the service refused access
        failed,       // any other failure; the message says what
    };
    Kind kind;
    std::string message;  // the service's own text, for logs and the rare "failed" case

    // What the user reads: what went wrong and, where they can act, what to do.
    std::string description() const;
};

class SecretService {
public:
    using Attributes = std::map<std::string, std::string, std::less<>>;
    using Filter = std::function<bool(const Attributes&)>;

    struct Item {
        Attributes attributes;
        std::string label;
        std::string secret;  // the stored bytes (empty when not loaded)
    };

    // The service attribute of every item of ours, and its other attribute names.
    static constexpr const char* serviceAttribute = "service";
    static constexpr const char* accountAttribute = "account";
    static constexpr const char* accessGroupAttribute = "access-group";
    static constexpr const char* descriptionAttribute = "description";
    static constexpr const char* markerAttribute = "marker";
    // The signing team identifier (a build setting), ".", then "app.tandrel.corvane": the group
    // the app's and the helper's items share.
    static std::string accessGroup();

    SecretService();
    ~SecretService();
    SecretService(const SecretService&) = delete;
    SecretService& operator=(const SecretService&) = delete;

    // Items matching `match` that pass `filter`, secrets loaded when asked (that unlocks them).
    std::expected<std::vector<Item>, SecretServiceError> search(const Attributes& match, const Filter& filter,
                                                                bool loadSecrets);
    // Sets attributes, label and secret of the first matching item; false when none matched.
    std::expected<bool, SecretServiceError> update(const Attributes& match, const Filter& filter,
                                                   const Attributes& attributes, const std::string& label,
                                                   const std::string& secret);
    // A new item in the default keyring.
    std::expected<void, SecretServiceError> create(const Attributes& attributes, const std::string& label,
                                                   const std::string& secret);
    // Deletes every matching item; how many there were.
    std::expected<std::size_t, SecretServiceError> remove(const Attributes& match, const Filter& filter);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace corvane
