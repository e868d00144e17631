#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AI/LLMSettings.h"
#include "AI/LLMWire.h"
#include "AI/SSEParser.h"

using namespace corvane;

namespace {

LLMSettings settingsFor(LLMProviderKind kind, std::string localAddress = "http://localhost:11434/v1",
                        std::string model = "") {
    LLMSettings settings;
    settings.kind = kind;
    settings.localBaseURL = std::move(localAddress);
    if (!model.empty()) settings.models[kind] = std::move(model);
    return settings;
}

std::optional<std::string> header(const HTTPRequest& request, std::string_view name) {
    for (const auto& [key, value] : request.headers)
        if (key == name) return value;
    return std::nullopt;
}

}  // namespace

TEST(LLMWire, CompletionRequestsInBothDialects) {
    const LLMRequest request{"S", "P/1", 400};
    const auto openAI =
        LLMWire::request(settingsFor(LLMProviderKind::openAI), std::string("k"), request, true);
    ASSERT_TRUE(openAI);
    EXPECT_EQ(openAI->method, "POST");
    EXPECT_EQ(openAI->url, "https://api.openai.com/v1/chat/completions");
    EXPECT_EQ(openAI->body, R"({"max_completion_tokens":400,"messages":[{"content":"S","role":"system"},)"
                            R"({"content":"P/1","role":"user"}],"model":"gpt-5-mini","stream":true})");
    EXPECT_EQ(header(*openAI, "Authorization"), "Bearer k");
    EXPECT_EQ(header(*openAI, "Accept"), "text/event-stream");
    EXPECT_EQ(header(*openAI, "Content-Type"), "application/json");
    EXPECT_EQ(openAI->timeout, std::chrono::seconds(60));

    const auto anthropic =
        LLMWire::request(settingsFor(LLMProviderKind::anthropic), std::string(), request, true);
    ASSERT_TRUE(anthropic);
    EXPECT_EQ(anthropic->url, "https://api.anthropic.com/v1/messages");
    EXPECT_EQ(anthropic->body,
              R"({"max_tokens":400,"messages":[{"content":"P/1","role":"user"}],"model":"claude-haiku-4-5",)"
              R"("stream":true,"system":"S"})");
    EXPECT_EQ(header(*anthropic, "x-api-key"), "");  // an empty key is still sent here
    EXPECT_EQ(header(*anthropic, "anthropic-version"), "2023-06-01");

    const auto local =
        LLMWire::request(settingsFor(LLMProviderKind::localServer, "http://localhost:1234/v1/", "m"),
                         std::string(), LLMRequest{"", "", 5}, false);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->url, "http://localhost:1234/v1/chat/completions");
    EXPECT_EQ(local->body, R"({"max_tokens":5,"messages":[{"content":"","role":"system"},)"
                           R"({"content":"","role":"user"}],"model":"m"})");
    EXPECT_EQ(header(*local, "Authorization"), std::nullopt);
    EXPECT_EQ(header(*local, "Accept"), "application/json");

    EXPECT_EQ(
        LLMWire::request(settingsFor(LLMProviderKind::localServer), std::nullopt, request, true).error(),
        LLMError::notConfigured());
    EXPECT_EQ(LLMWire::request(settingsFor(LLMProviderKind::localServer, "http://192.168.1.2:1234/v1", "m"),
                               std::nullopt, request, true)
                  .error(),
              LLMError::invalidEndpoint());
    EXPECT_EQ(LLMWire::request(settingsFor(LLMProviderKind::apple), std::nullopt, request, true).error(),
              LLMError::invalidEndpoint());

    const auto models = LLMWire::modelsRequest(settingsFor(LLMProviderKind::anthropic), std::string("k"));
    ASSERT_TRUE(models);
    EXPECT_EQ(models->method, "GET");
    EXPECT_EQ(models->url, "https://api.anthropic.com/v1/models");
    EXPECT_EQ(models->body, "");
    EXPECT_EQ(header(*models, "x-api-key"), "k");
    EXPECT_TRUE(LLMWire::modelsRequest(settingsFor(LLMProviderKind::localServer), std::nullopt));
}

TEST(LLMWire, WholeAnswersAndStreamedEvents) {
    using K = LLMProviderKind;
    EXPECT_EQ(LLMWire::completionText(
                  K::anthropic, R"({"content":[{"type":"text","text":"He"},{"type":"tool_use","text":"x"},)"
                                R"({"type":"text","text":"llo"}]})"),
              "Hello");
    EXPECT_EQ(LLMWire::completionText(K::anthropic, R"([1])"), "");
    EXPECT_EQ(LLMWire::completionText(K::openAI, R"({"choices":[{"message":{"content":"Hi"}}]})"), "Hi");
    EXPECT_EQ(LLMWire::completionText(K::openAI, R"({"choices":[{"message":{"content":null}}]})"), "");
    EXPECT_EQ(LLMWire::completionText(K::openAI, R"({"id":"x"})").error(), LLMError::malformedResponse());
    EXPECT_EQ(LLMWire::completionText(K::openAI, R"({"choices":[{}]})").error(),
              LLMError::malformedResponse());
    EXPECT_EQ(LLMWire::completionText(K::openAI, "<html>").error(), LLMError::malformedResponse());
    EXPECT_EQ(LLMWire::completionText(K::apple, "{}").error(), LLMError::notConfigured());

    struct Case {
        LLMProviderKind kind;
        const char* data;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {K::openAI, R"({"choices":[{"delta":{"content":"He"}}]})", "He"},
        {K::localServer, " \t{\"choices\":[{\"delta\":{\"content\":\"llo\"}}]}\t ", "llo"},
        {K::openAI, " [DONE] ", std::nullopt},
        {K::openAI, R"({"choices":[]})", std::nullopt},
        {K::openAI, R"({"choices":[{"delta":{"role":"assistant"}}]})", std::nullopt},
        {K::openAI, "not json", std::nullopt},
        {K::anthropic, R"({"type":"content_block_delta","delta":{"type":"text_delta","text":"Hi"}})", "Hi"},
        {K::anthropic, R"({"type":"message_start","message":{}})", std::nullopt},
        {K::anthropic, R"({"type":"ping"})", std::nullopt},
        {K::anthropic, R"({"type":"message_stop"})", std::nullopt},
        {K::anthropic, R"({"choices":[{"delta":{"content":"x"}}]})", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto delta = LLMWire::streamDelta(c.kind, c.data);
        ASSERT_TRUE(delta) << c.data;
        EXPECT_EQ(*delta, c.text) << c.data;
    }
    EXPECT_EQ(
        LLMWire::streamDelta(K::anthropic, R"({"type":"error","error":{"message":"Overloaded"}})").error(),
        LLMError::http(0, "Overloaded"));
    EXPECT_EQ(LLMWire::streamDelta(K::openAI, R"({"error":"boom"})").error(),
              LLMError::http(0, "The model server reported an error."));
}

TEST(LLMWire, ErrorBodiesAndTheirTexts) {
    EXPECT_EQ(LLMWire::error(204, "whatever"), std::nullopt);
    EXPECT_EQ(LLMWire::error(403, R"({"error":{"message":"nope"}})"), LLMError::unauthorized());
    EXPECT_EQ(LLMWire::error(401, ""), LLMError::unauthorized());
    EXPECT_EQ(LLMWire::error(429, ""), LLMError::rateLimited());
    EXPECT_EQ(LLMWire::error(500, R"({"error":{"message":"The model is overloaded"}})"),
              LLMError::http(500, "The model is overloaded"));
    EXPECT_EQ(LLMWire::error(400, R"({"error":"bad model"})"), LLMError::http(400, "bad model"));
    const auto html = LLMWire::error(502, "<html><body>Bad Gateway</body></html>");
    EXPECT_EQ(html, LLMError::http(502, ""));
    EXPECT_EQ(html->errorDescription(), "The model server returned an error (502).");
    // Cut at 300 characters, not bytes: each "é" is two bytes.
    std::string long_;
    for (int k = 0; k < 400; ++k) long_ += "\u00E9";
    const auto cut = LLMWire::error(500, R"({"error":{"message":")" + long_ + "\"}}");
    EXPECT_EQ(cut->as<LLMError::Http>()->message, long_.substr(0, 600));

    EXPECT_EQ(LLMError::unreachable("localhost").errorDescription(),
              "Couldn't reach localhost. Is the server running?");
    EXPECT_EQ(LLMError::invalidEndpoint().errorDescription(),
              "The server address isn't valid. Use http://localhost\u2026 or an https:// address.");
    EXPECT_EQ(LLMError::emptyResponse().errorDescription(), "The model returned nothing.");
}

// Models come sorted, without repeats or the ones that cannot chat.
TEST(LLMWire, ModelLists) {
    EXPECT_EQ(
        LLMWire::modelIDs(R"({"data":[{"id":"text-embedding-3-small"},{"id":"gpt-5-mini"},)"
                          R"({"id":"gpt-5-mini"},{"id":"whisper-1"},{"id":"DALL-E-3"},"x",{"owner":"y"}]})"),
        std::vector<std::string>{"gpt-5-mini"});
    EXPECT_EQ(LLMWire::modelIDs(R"({"models":[{"name":"qwen"},{"name":"llama3.1","id":"b"}]})"),
              (std::vector<std::string>{"b", "qwen"}));
    EXPECT_EQ(LLMWire::modelIDs(R"({"data":[{"id":"o3"},{"id":"Zeta"},{"id":"gpt-5"},{"id":"o3"},{"id":"\u00e9t\u00e9"}]})"),
              (std::vector<std::string>{"Zeta", "gpt-5", "o3", "\u00e9t\u00e9"}));
    EXPECT_EQ(LLMWire::modelIDs(R"({"object":"list"})"), std::vector<std::string>{});
    EXPECT_EQ(LLMWire::modelIDs("nope").error(), LLMError::malformedResponse());
}

TEST(SSEParser, FieldsEventsAndLineEnds) {
    SSEParser parser;
    const auto feedAll = [&](std::initializer_list<std::string_view> lines) {
        std::vector<SSEEvent> events;
        for (const std::string_view line : lines)
            if (auto event = parser.feed(line)) events.push_back(*event);
        return events;
    };
    EXPECT_EQ(feedAll({"data:{\"a\":1}", ""}), (std::vector<SSEEvent>{{std::nullopt, "{\"a\":1}"}}));
    EXPECT_EQ(feedAll({"data: {\"a\":1}", ""}), (std::vector<SSEEvent>{{std::nullopt, "{\"a\":1}"}}));
    EXPECT_EQ(feedAll({"data:  x", ""}), (std::vector<SSEEvent>{{std::nullopt, " x"}}));
    EXPECT_EQ(feedAll({"event: a", "event: b\r", ": keep-alive", "id: 7", "retry: 10", "Data: no",
                       "data: one\r", "data", "data: two", "\r"}),
              (std::vector<SSEEvent>{{"b", "one\n\ntwo"}}));
    // An event name alone is dropped and forgotten.
    EXPECT_EQ(feedAll({"event: lonely", "", "data: z", ""}), (std::vector<SSEEvent>{{std::nullopt, "z"}}));
    EXPECT_EQ(feedAll({"data: tail"}), std::vector<SSEEvent>{});
    EXPECT_EQ(parser.finish(), (SSEEvent{std::nullopt, "tail"}));
    EXPECT_EQ(parser.finish(), std::nullopt);
}
