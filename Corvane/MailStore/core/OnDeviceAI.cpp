/*
 * Turns a conversation, a message body or a draft into an LLMRequest, sends it through ask() and
 * shapes what comes back. No answer means that no external provider is routed for the feature; an
 * answer holds either text or a failure, and the callers treat these cases differently. Summaries
 * and reply ideas go through bulletLines() and use a result made without a model when no lines are
 * left, while a rewrite returns the text as it came. The coroutines read settings_ through this,
 * so the object must outlive a call in progress.
 */
#include "MailStore/core/OnDeviceAI.h"

#include <utility>
#include <variant>

#include "AI/AIFeature.h"
#include "AI/HTTPLLMProvider.h"
#include "AI/LLMSettings.h"
#include "AI/SensitiveTextRedactor.h"
#include "AI/URLSessionLLMTransport.h"
#include "Compose/ExtractiveSummarizer.h"
#include "Compose/QuickReplies.h"
#include "Compose/ThreadDigest.h"
#include "MailStore/core/AISettings.h"
#include "Platform/Logger.h"
#include "Store/QuoteStripper.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Seconds a provider may take for one request.
constexpr double providerTimeout = 30;
constexpr std::size_t conversationLimit = 6000;
constexpr std::size_t replyBodyLimit = 3000;
constexpr std::size_t draftLimit = OnDeviceAI::rewriteLimit;
// Caps the digest made without a model; a model's summary is capped by bulletLines() at four
// lines.
constexpr std::size_t maxSummaryLines = 3;
constexpr std::size_t maxIdeas = 3;

// bulletLines() reads the answer, and the "- " asked for here is one of the marks it removes.
constexpr std::string_view summaryInstructions =
    "You summarise email conversations for the person reading them. Reply with two or three short bullet "
    "points, each starting with \"- \". Mention decisions, dates and anything the reader is asked to do. "
    "Never invent facts. Do not add a heading.";
constexpr std::string_view replyIdeasInstructions =
    "Suggest three different short email replies (one or two sentences each) to the message. Output each "
    "reply on its own line starting with \"- \". No greeting, no signature.";
constexpr std::string_view rewriteSuffix =
    " Output only the rewritten email body, without a subject line or commentary.";

// A value outside the enum yields an empty view, so the request would carry rewriteSuffix alone. A
// new style needs a case here and in rawValue(), and an entry in allRewriteStyles, or
// rewriteStyle() can't find it.
std::string_view styleInstruction(OnDeviceAI::RewriteStyle style) {
    switch (style) {
    case OnDeviceAI::RewriteStyle::shorter:
        return "Rewrite the email to be about half as long. Keep every fact, date and request.";
    case OnDeviceAI::RewriteStyle::friendlier:
        return "Rewrite the email to sound warmer and friendlier without adding new content.";
    case OnDeviceAI::RewriteStyle::formal:
        return "Rewrite the email in a polite, professional register without adding new content.";
    case OnDeviceAI::RewriteStyle::proofread:
        return "Fix spelling, grammar and punctuation. Change nothing else.";
    }
    return {};
}

std::string failureText(const LLMFailure& failure) {
    // LLMFailure holds an LLMError or a std::error_code; std::get throws if it ever holds a third
    // type.
    if (const auto* error = std::get_if<LLMError>(&failure)) return error->errorDescription();
    return std::get<std::error_code>(failure).message();
}

// One request to the provider routed for the feature: none when the feature stays on the
// device. The provider hides codes and sign-in links in the prompt before it leaves.
struct Answer {
    std::expected<std::string, LLMFailure> text;
    // A copy, so displayName() can be asked after ask() and its route have ended.
    LLMSettings settings;
};

asio::awaitable<std::optional<Answer>> ask(const AISettings& ai, AIFeature feature, LLMRequest request) {
    const AIRoute route = ai.route(feature);
    // Points into route, which lives in this coroutine's frame and so stays valid across the
    // co_await below.
    const LLMSettings* external = route.externalSettings();
    if (!external) co_return std::nullopt;
    const HTTPLLMProvider provider(*external, ai.cachedKey(external->kind),
                                   std::make_shared<URLSessionLLMTransport>(providerTimeout));
    // An asio awaitable starts only when awaited, so provider must still exist at the co_await; as
    // a local of this coroutine it does.
    auto asking = provider.collectText(std::move(request));
    auto text = co_await std::move(asking);
    co_return Answer{std::move(text), *external};
}

// A line break in any of the forms a model may write.
bool endsLine(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == U'\u0085' || c == U'\u2028' || c == U'\u2029';
}

// Leaves out empty pieces. In "a\r\nb" the \r closes "a" and moves start to 2, the \n at 2 finds
// nothing between start and itself, and "b" is added after the loop. The pieces are views into
// text, which must outlive them.
std::vector<std::string_view> linePieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        char32_t c = byte;
        if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x85) {
            c = U'\u0085';
            length = 2;
        } else if (byte == 0xE2 && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[at + 2]) == 0xA8 || static_cast<unsigned char>(text[at + 2]) == 0xA9)) {
            c = U'\u2028';
            length = 3;
        }
        if (endsLine(c)) {
            if (at > start) pieces.push_back(text.substr(start, at - start));
            start = at + length;
        }
        at += length;
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string> withGreeting(std::vector<std::string> ideas, const std::optional<std::string>& firstName) {
    if (!firstName) return ideas;
    for (std::string& idea : ideas) idea = "Hi " + *firstName + ",\n\n" + idea;
    return ideas;
}

}  // namespace

std::string_view OnDeviceAI::rawValue(RewriteStyle style) {
    switch (style) {
    case RewriteStyle::shorter: return "shorter";
    case RewriteStyle::friendlier: return "friendlier";
    case RewriteStyle::formal: return "formal";
    case RewriteStyle::proofread: return "proofread";
    }
    return {};
}

std::optional<OnDeviceAI::RewriteStyle> OnDeviceAI::rewriteStyle(std::string_view raw) {
    for (const RewriteStyle style : allRewriteStyles)
        if (rawValue(style) == raw) return style;
    return std::nullopt;
}

OnDeviceAI::OnDeviceAI(std::shared_ptr<AISettings> settings) : settings_(std::move(settings)) {}

// digest is taken by value because the fallback needs it after the suspension. A cancelled request
// returns an empty Summary with no log entry and no digest, any other failure is logged and falls
// back, and an answer without usable lines falls back unlogged.
asio::awaitable<OnDeviceAI::Summary> OnDeviceAI::summary(std::vector<ThreadDigestMessage> digest) const {
    auto asking = ask(*settings_, AIFeature::summaries, summaryRequest(digest));
    const auto answer = co_await std::move(asking);
    if (answer && answer->text) {
        auto lines = bulletLines(*answer->text);
        if (!lines.empty()) {
            // Has to come before lines is moved into the Summary, which would leave nothing for
            // front() to read.
            settings_->noteSummarySource(lines.front(), answer->settings.displayName());
            co_return Summary{std::move(lines), true, answer->settings.displayName()};
        }
    } else if (answer && isCancellation(answer->text.error())) {
        co_return Summary{};
    } else if (answer) {
        Logger("ai").error("Corvane: thread summary failed: " + failureText(answer->text.error()));
    }
    co_return fallbackDigest(digest);
}

asio::awaitable<std::vector<std::string>> OnDeviceAI::replyIdeas(std::string body,
                                                                 std::optional<std::string> firstName) const {
    // Every failure, cancellation included, ends in the canned suggestions without a log entry.
    auto asking = ask(*settings_, AIFeature::replyIdeas, replyIdeasRequest(body));
    const auto answer = co_await std::move(asking);
    if (answer && answer->text) {
        auto ideas = bulletLines(*answer->text);
        // bulletLines() may return four items, one more than is offered here.
        if (ideas.size() > maxIdeas) ideas.resize(maxIdeas);
        if (!ideas.empty()) co_return withGreeting(std::move(ideas), firstName);
    }
    co_return QuickReplies::suggestions(body, firstName);
}

asio::awaitable<std::expected<std::string, std::string>> OnDeviceAI::rewrite(std::string text,
                                                                             RewriteStyle style) const {
    auto asking = ask(*settings_, AIFeature::rewrite, rewriteRequest(text, style));
    const auto answer = co_await std::move(asking);
    // No answer means no request was made, unlike the failures below.
    if (!answer) co_return std::unexpected(std::string(noModelMessage));
    if (!answer->text) {
        // An answer of nothing but white space is an empty rewrite, not a failure.
        if (const auto* error = std::get_if<LLMError>(&answer->text.error());
            error && *error == LLMError::emptyResponse())
            co_return std::string();
        co_return std::unexpected(failureText(answer->text.error()));
    }
    co_return *answer->text;
}

LLMRequest OnDeviceAI::summaryRequest(const std::vector<ThreadDigestMessage>& digest) {
    return LLMRequest{std::string(summaryInstructions),
                      SensitiveTextRedactor::wrapUntrusted(ThreadDigest::transcript(digest, conversationLimit)), 400};
}

// Quotes are stripped before the cut, so the 3000 characters are spent on what remains of the
// message rather than on quoted text.
LLMRequest OnDeviceAI::replyIdeasRequest(std::string_view body) {
    return LLMRequest{std::string(replyIdeasInstructions),
                      SensitiveTextRedactor::wrapUntrusted(text::characterPrefix(QuoteStripper::strip(body), replyBodyLimit)),
                      400};
}

LLMRequest OnDeviceAI::rewriteRequest(std::string_view text, RewriteStyle style) {
    return LLMRequest{std::string(styleInstruction(style)) + std::string(rewriteSuffix),
                      text::characterPrefix(text, draftLimit), 1500};
}

// Trims, removes one mark, then checks the length, so the limit applies to the item without its
// mark. "  - Meet Friday \r\n\r\n* Bring notes" gives "Meet Friday" and "Bring notes". Lines
// without a mark are kept as well, so plain sentences also count towards the four.
std::vector<std::string> OnDeviceAI::bulletLines(std::string_view answer) {
    std::vector<std::string> found;
    for (const std::string_view raw : linePieces(answer)) {
        std::string_view line = raw;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        for (const std::string_view mark : {"- ", "\u2022 ", "* ", "\u2013 "}) {
            if (line.starts_with(mark)) {
                line.remove_prefix(mark.size());
                break;
            }
        }
        if (line.empty() || text::characterCount(line) >= 400) continue;
        found.emplace_back(line);
        if (found.size() == 4) break;
    }
    return found;
}

OnDeviceAI::Summary OnDeviceAI::fallbackDigest(const std::vector<ThreadDigestMessage>& digest) {
    return Summary{ExtractiveSummarizer::summarize(digest, maxSummaryLines), false, std::nullopt};
}

}  // namespace corvane
