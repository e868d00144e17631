#include "AIAccess/core/ModelSettingsSection.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>

#include <algorithm>
#include <utility>
#include <variant>

#include "AI/HTTPLLMProvider.h"
#include "AI/LLMEndpointPolicy.h"
#include "AI/URLSessionLLMTransport.h"
#include "MailStore/core/AISettings.h"
#include "MailStore/core/KeychainPort.h"
#include "Support/Text.h"
#include "Support/URLComponents.h"

namespace corvane {

namespace {

std::string trimmed(std::string_view text) { return std::string(text::trimWhitespaceAndNewlines(text)); }

asio::awaitable<std::expected<std::vector<std::string>, std::string>> providerModels(LLMSettings settings,
                                                                                   std::optional<std::string> key) {
    const HTTPLLMProvider provider(std::move(settings), std::move(key), std::make_shared<URLSessionLLMTransport>(30));
    auto listing = provider.listModels();
    auto listed = co_await std::move(listing);
    if (listed) co_return std::move(*listed);
    if (const auto* error = std::get_if<LLMError>(&listed.error())) co_return std::unexpected(error->errorDescription());
    co_return std::unexpected(std::get<std::error_code>(listed.error()).message());
}

}  // namespace

std::shared_ptr<ModelSettingsSection> ModelSettingsSection::make(Ports ports) {
    if (!ports.listModels) ports.listModels = providerModels;
    return std::shared_ptr<ModelSettingsSection>(new ModelSettingsSection(std::move(ports)));
}

ModelSettingsSection::ModelSettingsSection(Ports ports) : ports_(std::move(ports)) {
    settings_ = ports_.ai->settings();
    serverDraft_ = settings_.localBaseURL;
}

void ModelSettingsSection::appear() {
    settings_ = ports_.ai->settings();
    serverDraft_ = settings_.localBaseURL;
    keyDraft_.clear();
    models_.clear();
    status_ = {};
    keyStored_.reset();
    refreshKeyState();
    notify();
}

std::string_view ModelSettingsSection::kindTitle(LLMProviderKind kind) {
    switch (kind) {
    case LLMProviderKind::apple: return "On-Device";
    case LLMProviderKind::localServer: return "Local Server";
    case LLMProviderKind::anthropic: return "Anthropic API Key";
    case LLMProviderKind::openAI: return "OpenAI API Key";
    }
    return {};
}

std::string_view ModelSettingsSection::featureTitle(AIFeature feature) {
    switch (feature) {
    case AIFeature::summaries: return "TL;DR summaries";
    case AIFeature::replyIdeas: return "Reply ideas";
    case AIFeature::rewrite: return "Rewrite";
    }
    return {};
}

std::string ModelSettingsSection::keyPlaceholder() const {
    return settings_.kind == LLMProviderKind::anthropic ? "sk-ant-…" : "sk-…";
}

bool ModelSettingsSection::canSaveKey() const { return keyFieldEnabled() && !trimmed(keyDraft_).empty(); }

std::string ModelSettingsSection::modelName() const {
    const auto found = settings_.models.find(settings_.kind);
    return found == settings_.models.end() ? std::string() : found->second;
}

std::string ModelSettingsSection::modelPlaceholder() const {
    switch (settings_.kind) {
    case LLMProviderKind::anthropic: return "claude-haiku-4-5";
    case LLMProviderKind::openAI: return "gpt-5-mini";
    default: return "llama3.1";
    }
}

std::vector<std::string> ModelSettingsSection::modelOptions() const {
    if (models_.empty()) return {};
    std::vector<std::string> options;
    const std::string effective = settings_.model();
    if (!effective.empty() && std::ranges::find(models_, effective) == models_.end()) options.push_back(effective);
    options.insert(options.end(), models_.begin(), models_.end());
    return options;
}

bool ModelSettingsSection::canCheck() const {
    if (status_.kind == Status::Kind::checking) return false;
    if (settings_.kind.needsAPIKey() && keyStored_ != true) return false;
    return settings_.baseURL().has_value();
}

std::string ModelSettingsSection::statusText() const {
    switch (status_.kind) {
    case Status::Kind::ok:
        return status_.count == 1 ? "Connected · 1 model" : "Connected · " + std::to_string(status_.count) + " models";
    case Status::Kind::failed: return status_.error;
    default: return {};
    }
}

bool ModelSettingsSection::showsServerWarning() const {
    return settings_.kind == LLMProviderKind::localServer && !LLMEndpointPolicy::validate(settings_.localBaseURL);
}

std::string ModelSettingsSection::privacyText() const {
    return "Text you summarise, rewrite or ask ideas for is sent from this computer to " + settings_.processingNote() +
           ". One-time codes and sign-in links are removed first. Everything else stays on this computer.";
}

void ModelSettingsSection::chooseKind(LLMProviderKind kind) {
    if (kind == settings_.kind) return;
    LLMSettings changed = settings_;
    changed.kind = kind;
    models_.clear();
    status_ = {};
    update(std::move(changed));
    refreshKeyState();
    notify();
}

void ModelSettingsSection::commitServer() {
    LLMSettings changed = settings_;
    changed.localBaseURL = trimmed(serverDraft_);
    models_.clear();
    status_ = {};
    update(std::move(changed));
    notify();
}

void ModelSettingsSection::choosePreset(LocalServerPreset preset) {
    serverDraft_ = preset.baseURL();
    commitServer();
}

void ModelSettingsSection::setKeyDraft(std::string text) {
    keyDraft_ = std::move(text);
    notify();
}

void ModelSettingsSection::saveKey() {
    std::string key = trimmed(keyDraft_);
    if (key.empty() || !keyFieldEnabled()) return;
    KeychainPort* keychain = ports_.ai->keychain();
    if (!keychain) return;
    const LLMProviderKind kind = settings_.kind;
    std::weak_ptr<ModelSettingsSection> weak = weak_from_this();
    auto main = ports_.main;
    keychain->setPassword(key, kind.apiKeyAccount(), std::nullopt,
                          [weak, main, kind, key](KeychainPort::WriteResult result) {
                              asio::post(main, [weak, kind, key, result = std::move(result)] {
                                  auto self = weak.lock();
                                  if (!self) return;
                                  if (!result) {
                                      self->status_ = {Status::Kind::failed, 0, result.error()};
                                      self->notify();
                                      return;
                                  }
                                  // A save lands whatever is chosen by now.
                                  self->ports_.ai->cacheKey(kind, key);
                                  self->keyDraft_.clear();
                                  if (self->settings_.kind == kind) self->keyStored_ = true;
                                  self->notify();
                                  self->checkConnection();
                              });
                          });
}

void ModelSettingsSection::removeKey() {
    const LLMProviderKind kind = settings_.kind;
    ports_.ai->forgetKey(kind);
    keyStored_ = false;
    models_.clear();
    status_ = {};
    notify();
    if (KeychainPort* keychain = ports_.ai->keychain()) keychain->deletePassword(kind.apiKeyAccount(), [] {});
}

void ModelSettingsSection::setModelName(std::string_view name) {
    LLMSettings changed = settings_;
    changed.models[settings_.kind] = trimmed(name);
    update(std::move(changed));
    notify();
}

void ModelSettingsSection::setFeature(AIFeature feature, bool on) {
    LLMSettings changed = settings_;
    if (on)
        changed.consentedFeatures.insert(feature);
    else
        changed.consentedFeatures.erase(feature);
    update(std::move(changed));
    notify();
}

void ModelSettingsSection::checkConnection() {
    if (settings_.kind == LLMProviderKind::localServer && serverDraft_ != settings_.localBaseURL) commitServer();
    if (!canCheck()) return;
    status_ = {Status::Kind::checking, 0, {}};
    notify();
    LLMSettings copy = settings_;
    auto key = ports_.ai->cachedKey(copy.kind);
    std::weak_ptr<ModelSettingsSection> weak = weak_from_this();
    asio::co_spawn(
        ports_.main,
        [weak, lister = ports_.listModels, copy = std::move(copy), key = std::move(key)]() -> asio::awaitable<void> {
            auto listing = lister(copy, key);
            auto listed = co_await std::move(listing);
            auto self = weak.lock();
            if (!self || self->settings_.kind != copy.kind) co_return;
            if (!listed) {
                self->status_ = {Status::Kind::failed, 0, listed.error()};
            } else {
                self->models_ = *listed;
                if (copy.kind == LLMProviderKind::localServer && self->modelName().empty() && !listed->empty()) {
                    LLMSettings changed = self->settings_;
                    changed.models[LLMProviderKind::localServer] = listed->front();
                    self->update(std::move(changed));
                }
                self->status_ = {Status::Kind::ok, static_cast<int>(listed->size()), {}};
            }
            self->notify();
        },
        asio::detached);
}

void ModelSettingsSection::refreshKeyState() {
    const LLMProviderKind kind = settings_.kind;
    if (!kind.needsAPIKey()) {
        keyStored_ = false;
        return;
    }
    if (ports_.ai->cachedKey(kind)) {
        keyStored_ = true;
        return;
    }
    keyStored_.reset();
    KeychainPort* keychain = ports_.ai->keychain();
    if (!keychain) {
        keyStored_ = false;
        return;
    }
    std::weak_ptr<ModelSettingsSection> weak = weak_from_this();
    auto main = ports_.main;
    keychain->password(kind.apiKeyAccount(), [weak, main, kind](KeychainPort::ReadResult result) {
        asio::post(main, [weak, kind, result = std::move(result)] {
            auto self = weak.lock();
            if (!self) return;
            const auto* found = std::get_if<KeychainPort::Found>(&result);
            if (found) self->ports_.ai->cacheKey(kind, found->secret);
            if (self->settings_.kind != kind) return;
            self->keyStored_ = found != nullptr;
            self->notify();
        });
    });
}

void ModelSettingsSection::update(LLMSettings settings) {
    if (settings == settings_) return;
    settings_ = std::move(settings);
    ports_.ai->save(settings_);
}

void ModelSettingsSection::notify() const {
    if (ports_.changed) ports_.changed();
}

}  // namespace corvane
