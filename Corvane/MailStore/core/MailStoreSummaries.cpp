// Thread summaries for the reader: a digest of the open conversation goes to the summariser once
// per conversation key, and the state of each summary is published under that key.
#include "AI/AIFeature.h"
#include "AI/AIRoute.h"
#include "AI/LLMProvider.h"
#include "AI/LLMSettings.h"
#include "Compose/ThreadDigest.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/AISettings.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/OnDeviceAI.h"
#include "MailStore/core/QuotedSnippet.h"
#include "Platform/DefaultsDomain.h"

namespace corvane {

namespace {

ThreadDigestMessage digestEntry(const OpenMessage& message) {
    const ParsedMessage& parsed = *message.parsed;
    const std::vector<MailAddress> from =
        parsed.from.empty() ? message.summary.from.addresses() : parsed.from;
    std::string sender = "Someone";
    if (!from.empty()) sender = from.front().shownName();
    return ThreadDigestMessage{std::move(sender), parsed.date.value_or(message.summary.date), parsed.plainText()};
}

}  // namespace

void MailStore::summarizeThread(const std::vector<OpenMessage>& thread) {
    if (!env_.defaults->boolean("threadSummaries").value_or(true)) return;
    const std::string key = threadSummaryKey(thread);
    if (summaries_.contains(key)) return;

    std::vector<ThreadDigestMessage> digest;
    for (const OpenMessage& message : thread)
        if (message.parsed) digest.push_back(digestEntry(message));
    // Too short to be worth it: nothing is stored, so a later call may try again.
    if (!ThreadDigest::isWorthSummarizing(digest)) return;

    // Where the text goes is known before it goes: the strip names that provider from the start.
    const AIRoute route = aiSettings()->route(AIFeature::summaries);
    const LLMSettings* external = route.externalSettings();
    summaries_.insert_or_assign(key, ThreadSummaryState::generating(external ? std::optional(external->displayName())
                                                                             : std::nullopt));
    notify(StoreGroup::reader);
    if (const auto running = summaryTasks_.find(key); running != summaryTasks_.end()) running->second->cancel();

    if (!summarizer_)
        summarizer_ = std::make_shared<OnDeviceAI>(aiSettings());
    std::weak_ptr<MailStore> weak = weak_from_this();
    summaryTasks_[key] = StoreTask::spawn(
        env_.main, [weak, summarizer = summarizer_, key, digest = std::move(digest)](TaskHandle task) -> asio::awaitable<void> {
            auto summarizing = summarizer->summary(digest);
            auto summary = co_await std::move(summarizing);
            auto self = weak.lock();
            if (!self || task->isCancelled()) co_return;
            self->summaries_.insert_or_assign(key, summary.lines.empty()
                                                       ? ThreadSummaryState::unavailable()
                                                       : ThreadSummaryState::done(std::move(summary.lines), summary.model,
                                                                                  std::move(summary.provider)));
            if (const auto kept = self->summaryTasks_.find(key); kept != self->summaryTasks_.end() && kept->second == task)
                self->summaryTasks_.erase(kept);
            self->notify(StoreGroup::reader);
        });
}

const std::shared_ptr<AISettings>& MailStore::aiSettings() {
    if (!aiSettings_) aiSettings_ = AISettings::make(env_.defaults, env_.keychain);
    return aiSettings_;
}

}  // namespace corvane
