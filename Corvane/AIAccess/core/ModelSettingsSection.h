#pragma once
// The rules of the AI provider settings ("Model"): which provider writes the app's AI texts, the
// model server's address, the API key in the keyring, the model name, the connection check and
// the features allowed to leave the computer. Every change of the record is saved at once through
// the shared AI settings; keys go only to the keyring and the settings' key cache. Lives on the
// main executor: keyring answers and check results come back there, and a result is applied only
// while the provider it was started for is still chosen.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AI/AIFeature.h"
#include "AI/LLMProviderKind.h"
#include "AI/LLMSettings.h"
#include "AI/LocalServerPreset.h"

namespace corvane {

class AISettings;

class ModelSettingsSection : public std::enable_shared_from_this<ModelSettingsSection> {
public:
    struct Status {
        enum class Kind { idle, checking, ok, failed };
        Kind kind = Kind::idle;
        int count = 0;      // ok: the models listed
        std::string error;  // failed: the error's description
        friend bool operator==(const Status&, const Status&) = default;
    };

    // Lists the provider's models (the connection check): the names, or the error's description.
    using ModelLister = std::function<asio::awaitable<std::expected<std::vector<std::string>, std::string>>(
        LLMSettings settings, std::optional<std::string> apiKey)>;

    struct Ports {
        std::shared_ptr<AISettings> ai;
        asio::any_io_executor main;
        // Null: the provider's own model list over HTTP (30 s request time-out).
        ModelLister listModels;
        // After any change of what the section shows.
        std::function<void()> changed;
    };

    static constexpr std::string_view header = "Model";
    static constexpr std::string_view onDeviceUnavailable =
        "No on-device model is available here, so TL;DRs use key sentences and Rewrite is hidden. Pick a local "
        "server or your own key to use a model.";
    static constexpr std::string_view keySaved = "Saved in the keyring";
    static constexpr std::string_view serverWarningText =
        "Use http://localhost… for a server on this computer, or an https:// address.";
    static constexpr std::string_view useItFor = "Use it for";

    static std::shared_ptr<ModelSettingsSection> make(Ports ports);

    // The section came on screen: a fresh start from the stored settings, and the key state read.
    void appear();

    // --- What the section shows ---
    const LLMSettings& settings() const { return settings_; }
    static std::string_view kindTitle(LLMProviderKind kind);
    bool showsProviderRows() const { return settings_.kind != LLMProviderKind::apple; }
    bool showsServer() const { return settings_.kind == LLMProviderKind::localServer; }
    bool showsKey() const { return settings_.kind.needsAPIKey(); }
    const std::string& serverDraft() const { return serverDraft_; }
    const std::string& keyDraft() const { return keyDraft_; }
    std::optional<bool> keyStored() const { return keyStored_; }
    std::string keyPlaceholder() const;
    // The key field and its button wait while the keyring is read.
    bool keyFieldEnabled() const { return keyStored_.has_value(); }
    bool canSaveKey() const;
    // The model name as stored for the chosen kind (empty when none is).
    std::string modelName() const;
    std::string modelPlaceholder() const;
    // Empty: the model name is a text field; otherwise the picker's options.
    std::vector<std::string> modelOptions() const;
    bool canCheck() const;
    const Status& status() const { return status_; }
    std::string statusText() const;
    bool showsServerWarning() const;
    bool featureOn(AIFeature feature) const { return settings_.consentedFeatures.contains(feature); }
    static std::string_view featureTitle(AIFeature feature);
    std::string privacyText() const;

    // --- What the person does ---
    void chooseKind(LLMProviderKind kind);
    void setServerDraft(std::string text) { serverDraft_ = std::move(text); }
    void commitServer();
    void choosePreset(LocalServerPreset preset);
    void setKeyDraft(std::string text);
    void saveKey();
    void removeKey();
    void setModelName(std::string_view name);
    void setFeature(AIFeature feature, bool on);
    void checkConnection();

private:
    explicit ModelSettingsSection(Ports ports);
    void refreshKeyState();
    void update(LLMSettings settings);
    void notify() const;

    Ports ports_;
    LLMSettings settings_;
    std::string keyDraft_;
    std::optional<bool> keyStored_;
    std::vector<std::string> models_;
    Status status_;
    std::string serverDraft_;
};

}  // namespace corvane
