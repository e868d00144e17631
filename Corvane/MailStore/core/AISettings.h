#pragma once
// The AI settings as the whole app shares them: the settings record (kept in the defaults under
// "aiModelSettings" and cached after the first read), the API keys already read from the keyring,
// and which provider wrote each summary. Answers, for every AI feature, whether a provider the
// person set up serves it right now. Any thread may call it; the lock is held only to copy,
// look up, insert or remove, never across a keyring call or a defaults write.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "AI/AIFeature.h"
#include "AI/AIRoute.h"
#include "AI/LLMProviderKind.h"
#include "AI/LLMSettings.h"

namespace corvane {

class DefaultsDomain;
class KeychainPort;

class AISettings : public std::enable_shared_from_this<AISettings> {
public:
    // Summary sources past this many are forgotten at once before the next one is noted.
    static constexpr std::size_t maxSummarySources = 200;

    static std::shared_ptr<AISettings> make(std::shared_ptr<DefaultsDomain> defaults,
                                            std::shared_ptr<KeychainPort> keychain);

    // The stored record, or the default one when nothing readable is stored (never written back).
    static LLMSettings load(const DefaultsDomain& defaults);

    // The current record, read from the defaults on first use.
    LLMSettings settings() const;
    // Replaces the current record and writes it; a failed write leaves the new record in use.
    void save(const LLMSettings& settings);

    // The key cached for a kind: present only once the keyring is known to hold it.
    std::optional<std::string> cachedKey(LLMProviderKind kind) const;
    void cacheKey(LLMProviderKind kind, std::string key);
    void forgetKey(LLMProviderKind kind);
    // Copies the kind's key from the keyring into the cache; a missing key or a keyring failure
    // leaves the cache as it was. `done` runs afterwards on the keyring's thread.
    void refreshKey(LLMProviderKind kind, std::function<void()> done = {});
    // At launch: reads the key of the stored kind when that kind needs one.
    void refreshKeyAtLaunch();

    // Where the feature's requests go now: a provider, or on the device.
    AIRoute route(AIFeature feature) const;

    // The provider's shown name for a summary it wrote, by the summary's first line.
    void noteSummarySource(std::string firstLine, std::string provider);
    std::optional<std::string> summarySource(std::string_view firstLine) const;

    KeychainPort* keychain() const { return keychain_.get(); }

private:
    AISettings(std::shared_ptr<DefaultsDomain> defaults, std::shared_ptr<KeychainPort> keychain);
    // Called with mutex_ held.
    const LLMSettings& loaded() const;

    std::shared_ptr<DefaultsDomain> defaults_;
    std::shared_ptr<KeychainPort> keychain_;
    mutable std::mutex mutex_;
    mutable std::optional<LLMSettings> cached_;
    bool saving_ = false;  // our own write: the cache already holds the record
    std::map<LLMProviderKind::Value, std::string> keys_;
    std::map<std::string, std::string, std::less<>> summarySources_;
};

}  // namespace corvane
