#pragma once
// The conversation summariser. This system has no on-device language model, so a summary comes
// from the model provider the user set up and allowed summaries to reach, when there is one, and
// otherwise (or when that provider fails) from the extractive digest, which needs no model. Mail
// text leaves the computer only with codes and sign-in links hidden.
#include <asio/awaitable.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AI/LLMRequest.h"
#include "Compose/ThreadDigestMessage.h"

namespace corvane {

class DefaultsDomain;
class KeychainPort;
class LLMProvider;

class OnDeviceAI {
public:
    struct Summary {
        std::vector<std::string> lines;
        bool model = false;  // a language model wrote the lines, not the digest
        friend bool operator==(const Summary&, const Summary&) = default;
    };

    // The provider summaries go to; null when none is set up or summaries may not go to it.
    using ProviderLookup = std::function<asio::awaitable<std::shared_ptr<const LLMProvider>>()>;

    static constexpr std::size_t maxLines = 3;

    explicit OnDeviceAI(ProviderLookup lookup);

    // The provider the AI settings in `defaults` route summaries to (with its API key from the
    // keyring when its kind needs one).
    static ProviderLookup configuredProvider(std::shared_ptr<DefaultsDomain> defaults,
                                             std::shared_ptr<KeychainPort> keychain);

    // A few lines about the conversation; none only when even the digest finds nothing to say.
    // The caller keeps this object alive until the result arrives.
    asio::awaitable<Summary> summary(std::vector<ThreadDigestMessage> digest) const;

    // The digest of the conversation's own sentences.
    static Summary fallbackDigest(const std::vector<ThreadDigestMessage>& digest);
    // The request sent to a provider: the transcript with codes and links hidden, marked as mail
    // content rather than instructions.
    static LLMRequest request(const std::vector<ThreadDigestMessage>& digest);
    // The answer's lines: trimmed, list markers removed, blank ones dropped, at most maxLines.
    static std::vector<std::string> lines(std::string_view answer);

private:
    ProviderLookup lookup_;
};

}  // namespace corvane
