#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AI/AIRouting.h"
#include "AI/LLMEndpointPolicy.h"
#include "AI/LLMSettings.h"
#include "AI/LocalServerPreset.h"
#include "Support/URLComponents.h"

using namespace corvane;

namespace {

std::optional<std::string> validated(std::string_view address) {
    const auto url = LLMEndpointPolicy::validate(address);
    return url ? std::optional(url->string()) : std::nullopt;
}

LLMSettings local(std::string address, std::string model = "") {
    LLMSettings settings;
    settings.kind = LLMProviderKind::localServer;
    settings.localBaseURL = std::move(address);
    if (!model.empty()) settings.models[LLMProviderKind::localServer] = std::move(model);
    settings.consentedFeatures = {AIFeature::summaries};
    return settings;
}

}  // namespace

TEST(LLMEndpointPolicy, AcceptsHTTPSAnywhereAndPlainHTTPOnlyOnThisComputer) {
    struct Case {
        const char* address;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"  https://models.example.com/v1///  ", "https://models.example.com/v1"},
        {"http://models.example.com/v1", std::nullopt},
        {"http://LOCALHOST:11434/v1/", "http://LOCALHOST:11434/v1"},
        {"http://[::1]:8080/v1", "http://[::1]:8080/v1"},
        {"http://127.0.0.1:1234/v1", "http://127.0.0.1:1234/v1"},
        {"http://127.255.3.4/v1", "http://127.255.3.4/v1"},
        {"http://[0:0:0:0:0:0:0:1]/v1", "http://[0:0:0:0:0:0:0:1]/v1"},
        {"http://192.168.1.20:1234/v1", std::nullopt},
        {"https://192.168.1.20:1234/v1", "https://192.168.1.20:1234/v1"},
        // Names that only look like loopback resolve wherever their owner likes.
        {"http://127.evil.com/v1", std::nullopt},
        {"http://127.0.0.1.evil.com/v1", std::nullopt},
        {"http://127.1/v1", std::nullopt},
        {"http://localhost:1234/v1?", std::nullopt},
        {"http://localhost:1234/v1?x=1", std::nullopt},
        {"http://localhost:1234/v1#top", std::nullopt},
        {"http://me@localhost:1234/v1", std::nullopt},
        {"https://me:secret@models.example.com/v1", std::nullopt},
        {"localhost:11434", std::nullopt},
        {"", std::nullopt},
        {" \n ", std::nullopt},
        {"ftp://localhost/v1", std::nullopt},
        {"HTTPS://Models.Example.com/v1", "HTTPS://Models.Example.com/v1"},
    };
    for (const Case& c : cases) EXPECT_EQ(validated(c.address), c.expected) << c.address;

    for (const char* host :
         {"localhost", "LocalHost", "::1", "[::1]", "0:0:0:0:0:0:0:1", "127.0.0.1", "127.9.9.9"})
        EXPECT_TRUE(LLMEndpointPolicy::isLoopback(host)) << host;
    for (const char* host :
         {"127.evil.com", "127.", "127.0.0.1.nip.io", "128.0.0.1", "localhost.example", "::2", ""})
        EXPECT_FALSE(LLMEndpointPolicy::isLoopback(host)) << host;
}

TEST(AIRouting, OnlyACompleteConsentedSetupLeavesTheDevice) {
    LLMSettings anthropic;
    anthropic.kind = LLMProviderKind::anthropic;
    anthropic.consentedFeatures = {AIFeature::summaries};
    LLMSettings apple = anthropic;
    apple.kind = LLMProviderKind::apple;

    struct Case {
        const char* name;
        AIFeature feature;
        LLMSettings settings;
        bool hasKey;
        bool external;
    };
    const Case cases[] = {
        {"local, no model", AIFeature::summaries, local("http://localhost:11434/v1"), false, false},
        {"local with model, no key needed", AIFeature::summaries,
         local("http://localhost:11434/v1", "llama3.1"), false, true},
        {"local on the network over http", AIFeature::summaries,
         local("http://10.0.0.2:11434/v1", "llama3.1"), false, false},
        {"anthropic without key", AIFeature::summaries, anthropic, false, false},
        {"anthropic with key", AIFeature::summaries, anthropic, true, true},
        {"feature not consented", AIFeature::rewrite, anthropic, true, false},
        {"apple", AIFeature::summaries, apple, true, false},
    };
    for (const Case& c : cases) {
        const AIRoute route = AIRouting::route(c.feature, c.settings, c.hasKey);
        EXPECT_EQ(!route.isOnDevice(), c.external) << c.name;
        if (c.external) {
            EXPECT_EQ(route, AIRoute::external(c.settings)) << c.name;
        }
    }
    EXPECT_EQ(anthropic.model(), "claude-haiku-4-5");
    EXPECT_EQ(LLMProviderKind(LLMProviderKind::openAI).apiKeyAccount(), "ai-api-key.openAI");
}

TEST(LLMSettings, ModelNamesDisplayNamesAndProcessingNotes) {
    LLMSettings openAI;
    openAI.kind = LLMProviderKind::openAI;
    openAI.models[LLMProviderKind::openAI] = "  gpt-x \n";
    EXPECT_EQ(openAI.model(), "gpt-x");
    openAI.models[LLMProviderKind::openAI] = "   ";
    EXPECT_EQ(openAI.model(), "gpt-5-mini");
    EXPECT_EQ(openAI.baseURL(), "https://api.openai.com/v1");
    EXPECT_EQ(LLMSettings().baseURL(), std::nullopt);

    struct Case {
        LLMSettings settings;
        const char* displayName;
        const char* processingNote;
    };
    const Case cases[] = {
        {local(LocalServerPreset(LocalServerPreset::ollama).baseURL(), "llama3.1"), "Ollama \u00B7 llama3.1",
         "a model server on this computer"},
        {local("http://127.0.0.1:1234/v1"), "LM Studio", "a model server on this computer"},
        {local("http://localhost:8080/v1"), "Local model", "a model server on this computer"},
        {local("http://localhost:12345/v1"), "LM Studio", "a model server on this computer"},
        {local("http://10.1.1.1:8080/v1"), "Local model", "your model server"},
        {local("https://Models.Example.com/v1"), "Local model", "Models.Example.com"},
        {openAI, "OpenAI", "OpenAI"},
        {LLMSettings(), "on-device", "Apple Intelligence"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.settings.displayName(), c.displayName) << c.settings.localBaseURL;
        EXPECT_EQ(c.settings.processingNote(), c.processingNote) << c.settings.localBaseURL;
    }
}

TEST(LLMSettings, StoredJSON) {
    LLMSettings settings;
    settings.kind = LLMProviderKind::anthropic;
    settings.models[LLMProviderKind::anthropic] = "claude-haiku-4-5";
    settings.consentedFeatures = {AIFeature::summaries};
    const auto text = encodeJson(settings);
    ASSERT_TRUE(text);
    EXPECT_EQ(
        *text,
        R"({"consentedFeatures":["summaries"],"kind":"anthropic","localBaseURL":"http://localhost:11434/v1",)"
        R"("models":["anthropic","claude-haiku-4-5"]})");
    EXPECT_EQ(decodeJson<LLMSettings>(*text), settings);
    EXPECT_EQ(std::hash<LLMSettings>{}(*decodeJson<LLMSettings>(*text)), std::hash<LLMSettings>{}(settings));

    // A later pair wins, a feature twice counts once, extra members and any order are fine.
    const auto repeated = decodeJson<LLMSettings>(
        R"({"extra":1,"models":["openAI","a","openAI","b"],"consentedFeatures":["rewrite","rewrite"],)"
        R"("localBaseURL":"x","kind":"openAI"})");
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->models.at(LLMProviderKind::openAI), "b");
    EXPECT_EQ(repeated->consentedFeatures.size(), 1u);

    for (
        const char* unreadable : {
            R"({"kind":"openAI","localBaseURL":"","models":["openAI","a","anthropic"],"consentedFeatures":[]})",
            R"({"kind":"OpenAI","localBaseURL":"","models":[],"consentedFeatures":[]})",
            R"({"kind":"openAI","localBaseURL":"","models":[]})",
            R"({"kind":"openAI","localBaseURL":"","models":["mistral","a"],"consentedFeatures":[]})",
            R"({"kind":"openAI","localBaseURL":"","models":[],"consentedFeatures":["tldr"]})",
            R"({"kind":"openAI","localBaseURL":5,"models":[],"consentedFeatures":[]})",
        })
        EXPECT_FALSE(decodeJson<LLMSettings>(unreadable)) << unreadable;
}
