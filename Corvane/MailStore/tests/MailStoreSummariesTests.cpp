// Thread summaries: made once per conversation key, from the extractive digest unless the person
// set up a model provider and allowed summaries to go to it (here the replaying model server on
// loopback), and never with codes or sign-in links in what leaves the computer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AI/LLMSettings.h"
#include "MIME/ParsedMessage.h"
#include "Platform/CurlHTTPClient.h"
#include "MailStore/core/QuotedSnippet.h"
#include "StoreHarness.h"
#include "Support/tests/RunToEnd.h"
#include "https/TokenEndpointServer.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// The reader's form of a message, loaded when `parsed` is given.
OpenMessage openedForSummary(MessageSummary summary, std::shared_ptr<const ParsedMessage> parsed) {
    OpenMessage message = OpenMessage::loading(std::move(summary));
    message.isLoading = false;
    message.parsed = std::move(parsed);
    return message;
}

nlohmann::json replayStats() {
    asio::io_context context;
    CurlHTTPClient::Options options;
    options.allowPlainHTTP = true;
    CurlHTTPClient client(options);
    HTTPRequest request;
    request.method = "GET";
    request.url = TokenEndpointServer::shared().replayURL("/stats");
    const auto response = run(context, client.send(request));
    return response ? nlohmann::json::parse(response->body) : nlohmann::json();
}

int replays(const std::string& scenario) { return replayStats()["posts"].value(scenario, 0); }

class MailStoreSummariesTest : public StoreHarness {
protected:
    OpenMessage open(std::uint32_t uid, const std::string& from, const std::string& body, bool loaded = true) {
        MessageSummary summary = message(uid, "INBOX", account.id, {}, "Launch");
        if (from.empty()) summary.from.clear();
        std::shared_ptr<const ParsedMessage> parsed;
        if (loaded) {
            const std::string raw = (from.empty() ? std::string() : "From: " + from + "\r\n") +
                                    "Subject: Launch\r\nContent-Type: text/plain\r\n\r\n" + body + "\r\n";
            parsed = std::make_shared<const ParsedMessage>(std::string_view(raw));
        }
        return openedForSummary(summary, parsed);
    }

    std::vector<OpenMessage> threeMessages(std::uint32_t first = 1) {
        return {open(first, "Ann <ann@example.test>", "Can we move the launch to Friday? The room is free then."),
                open(first + 1, "bob@example.test", "Friday works. I will send the slides tomorrow."),
                open(first + 2, "Ann <ann@example.test>", "Great, I will book the room for Friday.")};
    }

    // The AI settings as the settings window stores them: the local model server replaying
    // `scenario`, with summaries allowed to go there or not.
    void useModelServer(const std::string& scenario, bool summariesAllowed) {
        LLMSettings settings;
        settings.kind = LLMProviderKind::localServer;
        settings.localBaseURL = TokenEndpointServer::shared().replayURL("/llm/" + scenario + "/v1");
        settings.models[LLMProviderKind::localServer] = "m";
        if (summariesAllowed) settings.consentedFeatures.insert(AIFeature::summaries);
        ASSERT_TRUE(defaults->set(LLMSettings::defaultsKey, *encodeJson(settings)).has_value());
    }

    // Runs the store until the summary under `key` is made, waiting on the network as well.
    void finishSummary(const std::string& key) {
        for (int round = 0; round < 400; ++round) {
            settle();
            const auto found = store->summaries().find(key);
            if (found != store->summaries().end() && !found->second.isGenerating()) return;
            context.restart();
            context.run_one_for(50ms);
        }
    }

    MailAccount account = makeAccount("pat@example.test");
};

TEST_F(MailStoreSummariesTest, WithoutAProviderTheDigestSummarisesOnceAndWithoutTheNetwork) {
    startSignedIn({account});
    const auto thread = threeMessages();
    const std::string key = thread.front().summary.id() + "#3";
    store->summarizeThread(thread);
    ASSERT_TRUE(store->summaries().contains(key));
    ASSERT_TRUE(store->summaries().at(key).isGenerating());
    EXPECT_EQ(store->summaries().at(key).pending()->provider, std::nullopt) << "the text stays on this computer";
    EXPECT_TRUE(store->summaryTasks().contains(key));

    settle();
    const auto* done = store->summaries().at(key).lines();
    ASSERT_NE(done, nullptr);
    EXPECT_FALSE(done->model);
    EXPECT_EQ(done->provider, std::nullopt);
    ASSERT_FALSE(done->lines.empty());
    for (const auto& line : done->lines)
        EXPECT_TRUE(std::ranges::any_of(thread, [&](const OpenMessage& message) {
            return message.parsed->plainText().find(line) != std::string::npos;
        })) << line;
    EXPECT_TRUE(store->summaryTasks().empty());

    // A second call finds the summary and starts nothing.
    const auto before = store->summaries();
    store->summarizeThread(thread);
    EXPECT_TRUE(store->summaryTasks().empty());
    EXPECT_EQ(store->summaries(), before);
}

TEST_F(MailStoreSummariesTest, ShortConversationsAndTheSwitchStoreNothing) {
    startSignedIn({account});
    // Two short messages; and three of which one is not loaded yet, so only two count.
    auto two = threeMessages();
    two.pop_back();
    store->summarizeThread(two);
    auto unloaded = threeMessages();
    unloaded[1] = open(2, "bob@example.test", "", false);
    store->summarizeThread(unloaded);
    settle();
    EXPECT_TRUE(store->summaries().empty());

    // Two messages of 220 words together are worth it.
    const std::string words = [] {
        std::string text;
        for (int i = 0; i < 110; ++i) text += "word ";
        return text;
    }();
    store->summarizeThread({open(1, "ann@example.test", words), open(2, "bob@example.test", words)});
    settle();
    EXPECT_EQ(store->summaries().size(), 1u);

    // Switched off: nothing new, and what was made stays.
    ASSERT_TRUE(defaults->set("threadSummaries", false).has_value());
    store->summarizeThread(threeMessages());
    settle();
    EXPECT_EQ(store->summaries().size(), 1u);
}

TEST_F(MailStoreSummariesTest, AProviderTheUserAllowedSummarisesWithoutCodesOrSignInLinks) {
    startSignedIn({account});
    useModelServer("thread-summary", true);
    auto thread = threeMessages();
    thread[1] = open(2, "", "Your sign-in code is 482913.\nReset here: "
                            "https://accounts.example.com/reset?token=Zx81Kq0Lm4Tn7Vb2Rc9Hs5Wd3");
    const std::string key = threadSummaryKey(thread);
    const int before = replays("thread-summary");

    store->summarizeThread(thread);
    // The provider is named while it works, and with the lines it wrote.
    ASSERT_TRUE(store->summaries().at(key).isGenerating());
    EXPECT_EQ(store->summaries().at(key).pending()->provider, std::optional<std::string>("Local model · m"));
    store->summarizeThread(thread);
    finishSummary(key);
    const auto* done = store->summaries().at(key).lines();
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->model);
    EXPECT_EQ(done->provider, std::optional<std::string>("Local model · m"));
    EXPECT_EQ(done->lines, (std::vector<std::string>{"The launch moved to Friday.", "Ann books the room.",
                                                     "Bob sends the slides."}));

    const auto stats = replayStats();
    EXPECT_EQ(stats["posts"].value("thread-summary", 0), before + 1);
    const std::string sent = stats["last"]["thread-summary"].value("body", "");
    EXPECT_NE(sent.find("Can we move the launch to Friday?"), std::string::npos) << sent;
    // A message without any sender address is Someone's.
    EXPECT_NE(sent.find("Someone: "), std::string::npos) << sent;
    EXPECT_EQ(sent.find("482913"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("Zx81Kq0Lm4Tn7Vb2Rc9Hs5Wd3"), std::string::npos) << sent;
    EXPECT_NE(sent.find("[code hidden]"), std::string::npos) << sent;
    EXPECT_NE(sent.find("[sign-in link hidden]"), std::string::npos) << sent;
}

// Without consent the provider is never asked; a provider that fails leaves the digest's lines.
TEST_F(MailStoreSummariesTest, WithoutConsentOrAfterAFailureTheDigestStands) {
    startSignedIn({account});
    const struct {
        const char* scenario;
        bool allowed;
        int requests;
    } cases[] = {{"thread-summary-refused", false, 0}, {"unauthorized", true, 1}};
    std::uint32_t uid = 10;
    for (const auto& [scenario, allowed, requests] : cases) {
        useModelServer(scenario, allowed);
        const int before = replays(scenario);
        const auto thread = threeMessages(uid += 10);
        store->summarizeThread(thread);
        finishSummary(threadSummaryKey(thread));
        const auto* done = store->summaries().at(threadSummaryKey(thread)).lines();
        ASSERT_NE(done, nullptr) << scenario;
        EXPECT_FALSE(done->model) << scenario;
        EXPECT_EQ(done->provider, std::nullopt) << scenario << ": the shown lines are the digest's, made here";
        EXPECT_FALSE(done->lines.empty()) << scenario;
        EXPECT_EQ(replays(scenario), before + requests) << scenario;
    }
}

}  // namespace
}  // namespace corvane::testing
