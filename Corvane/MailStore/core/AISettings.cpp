/*
 * Keeps one settings record, the provider keys and the summary sources behind a single mutex, and
 * hands out copies so that callers never hold a reference into guarded state. The record is read
 * lazily: an outside change to the defaults just drops the cached copy, and the next settings call
 * reads it again. Keys arrive separately through refreshKey, and route combines the record with
 * the key cached for its kind. The mutex is not recursive, so methods that build on others call
 * them without holding it.
 */
#include "MailStore/core/AISettings.h"

#include <utility>
#include <variant>

#include "AI/AIRouting.h"
#include "MailStore/core/KeychainPort.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"

namespace corvane {

std::shared_ptr<AISettings> AISettings::make(std::shared_ptr<DefaultsDomain> defaults,
                                             std::shared_ptr<KeychainPort> keychain) {
    // The constructor is private, which rules out make_shared. The observer is attached here and
    // not in the constructor because a weak pointer needs an owning shared_ptr to exist first.
    std::shared_ptr<AISettings> settings(new AISettings(std::move(defaults), std::move(keychain)));
    // A record written to these defaults by anyone else in the app (not through save) is read
    // again on next use.
    if (settings->defaults_) {
        // Weak, since the settings hold the defaults and the defaults keep this handler: a strong
        // pointer would close a cycle and neither would be freed.
        std::weak_ptr<AISettings> weak = settings;
        settings->defaults_->observeChanges([weak](std::string_view key) {
            if (key != LLMSettings::defaultsKey) return;
            if (auto self = weak.lock()) {
                std::lock_guard lock(self->mutex_);
                if (!self->saving_) self->cached_.reset();
            }
        });
    }
    return settings;
}

AISettings::AISettings(std::shared_ptr<DefaultsDomain> defaults, std::shared_ptr<KeychainPort> keychain)
    : defaults_(std::move(defaults)), keychain_(std::move(keychain)) {}

LLMSettings AISettings::load(const DefaultsDomain& defaults) {
    const auto stored = defaults.text(LLMSettings::defaultsKey);
    if (!stored) return LLMSettings{};
    auto decoded = decodeJson<LLMSettings>(*stored);
    return decoded ? std::move(*decoded) : LLMSettings{};
}

const LLMSettings& AISettings::loaded() const {
    // With no defaults, the default record is cached and serves until save replaces it.
    if (!cached_) cached_ = defaults_ ? load(*defaults_) : LLMSettings{};
    return *cached_;
}

LLMSettings AISettings::settings() const {
    std::lock_guard lock(mutex_);
    // The copy is made while the lock is still held; the reference from loaded is valid no longer
    // than that.
    return loaded();
}

void AISettings::save(const LLMSettings& settings) {
    {
        // The lock ends with this block, before the write. The change handler takes the same
        // mutex, so a handler run from inside set would otherwise deadlock. The flag stays up
        // across the write and tells that handler to keep the cached record.
        std::lock_guard lock(mutex_);
        cached_ = settings;
        saving_ = true;
    }
    const auto encoded = encodeJson(settings);
    if (encoded && defaults_) {
        if (auto written = defaults_->set(LLMSettings::defaultsKey, *encoded); !written)
            Logger("ai").error("Corvane: AI settings not saved: " + written.error());
    }
    std::lock_guard lock(mutex_);
    saving_ = false;
}

std::optional<std::string> AISettings::cachedKey(LLMProviderKind kind) const {
    std::lock_guard lock(mutex_);
    const auto found = keys_.find(kind);
    if (found == keys_.end()) return std::nullopt;
    return found->second;
}

void AISettings::cacheKey(LLMProviderKind kind, std::string key) {
    std::lock_guard lock(mutex_);
    keys_.insert_or_assign(kind, std::move(key));
}

void AISettings::forgetKey(LLMProviderKind kind) {
    std::lock_guard lock(mutex_);
    keys_.erase(kind);
}

void AISettings::refreshKey(LLMProviderKind kind, std::function<void()> done) {
    // Without a keyring, done runs at once on the calling thread, before refreshKey returns.
    if (!keychain_) {
        if (done) done();
        return;
    }
    std::weak_ptr<AISettings> weak = weak_from_this();
    // The key is cached before done runs, so done can already rely on cachedKey or route. It runs
    // even when no key was found or the settings are gone by then.
    keychain_->password(kind.apiKeyAccount(), [weak, kind, done = std::move(done)](KeychainPort::ReadResult result) {
        if (const auto* found = std::get_if<KeychainPort::Found>(&result))
            if (auto self = weak.lock()) self->cacheKey(kind, found->secret);
        if (done) done();
    });
}

void AISettings::refreshKeyAtLaunch() {
    const LLMProviderKind kind = settings().kind;
    if (kind.needsAPIKey()) refreshKey(kind);
}

AIRoute AISettings::route(AIFeature feature) const {
    const LLMSettings copy = settings();
    const auto key = cachedKey(copy.kind);
    // An empty cached key counts as no key, so the routing sees a usable key just when the text
    // has content.
    return AIRouting::route(feature, copy, key && !key->empty());
}

void AISettings::noteSummarySource(std::string firstLine, std::string provider) {
    std::lock_guard lock(mutex_);
    // Checked before inserting: a map of 200 still takes a 201st new line, and the call after that
    // empties it and leaves its own entry alone.
    if (summarySources_.size() > maxSummarySources) summarySources_.clear();
    summarySources_.insert_or_assign(std::move(firstLine), std::move(provider));
}

std::optional<std::string> AISettings::summarySource(std::string_view firstLine) const {
    std::lock_guard lock(mutex_);
    // The map's transparent comparator lets a string_view be looked up without building a string.
    const auto found = summarySources_.find(firstLine);
    if (found == summarySources_.end()) return std::nullopt;
    return found->second;
}

}  // namespace corvane
