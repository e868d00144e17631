#pragma once
// The app's three AI texts: a conversation's summary, reply ideas for a message, and a rewrite
// of a draft. Each goes to the provider the person set up and allowed for that feature; this
// system has no on-device language model, so without one the summary falls back to the
// conversation's key sentences, the reply ideas to canned answers, and the rewrite fails. Text
// leaves the computer only with one-time codes and sign-in links hidden. Stateless apart from
// the shared AI settings; several calls may run at once.
#include <asio/awaitable.hpp>

#include <array>
#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AI/LLMRequest.h"
#include "Compose/ThreadDigestMessage.h"

namespace corvane {

class AISettings;

class OnDeviceAI {
public:
    struct Summary {
        std::vector<std::string> lines;
        bool model = false;  // a language model wrote the lines, not the key-sentence digest
        std::optional<std::string> provider;  // the provider's shown name when one wrote them
        friend bool operator==(const Summary&, const Summary&) = default;
    };

    enum class RewriteStyle { shorter, friendlier, formal, proofread };
    static constexpr std::array<RewriteStyle, 4> allRewriteStyles{RewriteStyle::shorter, RewriteStyle::friendlier,
                                                                  RewriteStyle::formal, RewriteStyle::proofread};
    static std::string_view rawValue(RewriteStyle style);
    // Exactly the raw values; any other text (another letter case included) gives none.
    static std::optional<RewriteStyle> rewriteStyle(std::string_view raw);

    // A rewrite sends at most this many characters of the text; the caller keeps the rest.
    static constexpr std::size_t rewriteLimit = 6000;

    // The rewrite's failure when no model can be used at all.
    static constexpr std::string_view noModelMessage =
        "No language model is available on this computer. Choose a model server or your own key in Settings ▸ AI.";

    explicit OnDeviceAI(std::shared_ptr<AISettings> settings);

    // A few lines about the conversation; none only when even the digest finds nothing to say.
    asio::awaitable<Summary> summary(std::vector<ThreadDigestMessage> digest) const;
    // Reply texts ready to insert; a model's ideas come after "Hi <first name>,\n\n".
    asio::awaitable<std::vector<std::string>> replyIdeas(std::string body, std::optional<std::string> firstName) const;
    // The rewritten text, or the user-facing reason it couldn't be made.
    asio::awaitable<std::expected<std::string, std::string>> rewrite(std::string text, RewriteStyle style) const;

    // The requests as a provider receives them (before the provider hides codes and links).
    static LLMRequest summaryRequest(const std::vector<ThreadDigestMessage>& digest);
    static LLMRequest replyIdeasRequest(std::string_view body);
    static LLMRequest rewriteRequest(std::string_view text, RewriteStyle style);

    // The list items of a model's answer: one per line, a leading "- ", "• ", "* " or "– "
    // removed, pieces of 400 characters or more dropped, at most 4.
    static std::vector<std::string> bulletLines(std::string_view answer);

    // The key sentences picked without a model.
    static Summary fallbackDigest(const std::vector<ThreadDigestMessage>& digest);

private:
    std::shared_ptr<AISettings> settings_;
};

}  // namespace corvane
