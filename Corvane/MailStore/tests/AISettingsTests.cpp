#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AI/LLMSettings.h"
#include "MailStore/core/AISettings.h"
#include "Platform/DefaultsDomain.h"
#include "StoreHarness.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane::testing {
namespace {

class AISettingsTest : public ::testing::Test {
protected:
    std::shared_ptr<AISettings> make() { return AISettings::make(defaults, keychain); }
    void store(const std::string& json) { ASSERT_TRUE(defaults->set(LLMSettings::defaultsKey, json).has_value()); }

    ScratchFolder folder;
    std::shared_ptr<DefaultsDomain> defaults = std::make_shared<DefaultsDomain>(folder.path() / "Defaults.json");
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
};

TEST_F(AISettingsTest, SavedSettingsReadBackInAnotherProcessAndNothingStoredRoutesOnDevice) {
    auto first = make();
    EXPECT_EQ(first->settings(), LLMSettings{});
    for (const AIFeature feature : AIFeature::allCases) EXPECT_EQ(first->route(feature), AIRoute::onDevice());
    EXPECT_FALSE(defaults->text(LLMSettings::defaultsKey)) << "the default record is not written back";

    LLMSettings chosen;
    chosen.kind = LLMProviderKind::localServer;
    chosen.localBaseURL = "http://localhost:1234/v1";
    chosen.models = {{LLMProviderKind::localServer, "llama3.1"}, {LLMProviderKind::openAI, "gpt-5"}};
    chosen.consentedFeatures = {AIFeature::summaries, AIFeature::rewrite};
    first->save(chosen);
    EXPECT_EQ(first->settings(), chosen);

    const std::string stored = defaults->text(LLMSettings::defaultsKey).value_or("");
    for (const char* member : {"\"kind\"", "\"localBaseURL\"", "\"models\"", "\"consentedFeatures\""})
        EXPECT_NE(stored.find(member), std::string::npos) << member << " in " << stored;
    EXPECT_EQ(AISettings::load(DefaultsDomain(defaults->fileURL())), chosen);
}

// Anything short of the four members in their stored form is the default record, not a partial one.
TEST_F(AISettingsTest, UnreadableStoredSettingsGiveTheDefaultRecord) {
    const char* unreadable[] = {
        R"({"kind":"openAI","localBaseURL":"http://localhost:11434/v1","models":[]})",
        R"({"kind":"openAI","localBaseURL":"x","models":{"openAI":"gpt-5"},"consentedFeatures":[]})",
        R"({"kind":"claude","localBaseURL":"x","models":[],"consentedFeatures":[]})",
        R"({"kind":"openAI","localBaseURL":"x","models":["openAI"],"consentedFeatures":[]})",
        R"({"kind":"openAI","localBaseURL":"x","models":[],"consentedFeatures":["translate"]})",
        "not json",
    };
    for (const char* json : unreadable) {
        store(json);
        EXPECT_EQ(AISettings::load(*defaults), LLMSettings{}) << json;
    }
    store(R"({"consentedFeatures":["rewrite"],"models":["openAI","gpt-5","localServer","m"],"localBaseURL":"x","kind":"openAI"})");
    const LLMSettings read = AISettings::load(*defaults);
    EXPECT_EQ(read.kind, LLMProviderKind::openAI);
    EXPECT_EQ(read.models.at(LLMProviderKind::localServer), "m");
    EXPECT_EQ(read.consentedFeatures, std::set<AIFeature::Value>{AIFeature::rewrite});
}

TEST_F(AISettingsTest, RoutesEachFeatureByKindConsentAddressKeyAndModel) {
    const auto settingsFor = [](LLMProviderKind kind, std::string address, std::optional<std::string> model,
                                std::set<AIFeature::Value> consent) {
        LLMSettings settings;
        settings.kind = kind;
        settings.localBaseURL = std::move(address);
        if (model) settings.models[kind] = *model;
        settings.consentedFeatures = std::move(consent);
        return settings;
    };
    const std::set<AIFeature::Value> all{AIFeature::summaries, AIFeature::replyIdeas, AIFeature::rewrite};
    const struct {
        const char* name;
        LLMSettings settings;
        std::optional<std::string> cachedKey;
        AIFeature feature;
        bool external;
    } cases[] = {
        {"apple never leaves", settingsFor(LLMProviderKind::apple, "http://localhost:11434/v1", "m", all), {},
         AIFeature::summaries, false},
        {"local without model", settingsFor(LLMProviderKind::localServer, "http://localhost:11434/v1", {}, all), {},
         AIFeature::summaries, false},
        {"local with a blank model", settingsFor(LLMProviderKind::localServer, "http://localhost:11434/v1", "   ", all),
         {}, AIFeature::summaries, false},
        {"local with a model", settingsFor(LLMProviderKind::localServer, "http://localhost:11434/v1", "llama3.1", all),
         {}, AIFeature::summaries, true},
        {"local plain http elsewhere", settingsFor(LLMProviderKind::localServer, "http://192.168.1.9:11434/v1", "m", all),
         {}, AIFeature::summaries, false},
        {"local https elsewhere", settingsFor(LLMProviderKind::localServer, "https://models.example.com/v1", "m", all),
         {}, AIFeature::replyIdeas, true},
        {"rewrite not consented", settingsFor(LLMProviderKind::localServer, "http://127.0.0.1:8080/v1", "m",
                                              {AIFeature::summaries}), {}, AIFeature::rewrite, false},
        {"summaries consented", settingsFor(LLMProviderKind::localServer, "http://127.0.0.1:8080/v1", "m",
                                            {AIFeature::summaries}), {}, AIFeature::summaries, true},
        {"anthropic before its key is read", settingsFor(LLMProviderKind::anthropic, "", {}, all), {},
         AIFeature::summaries, false},
        {"anthropic with an empty key", settingsFor(LLMProviderKind::anthropic, "", {}, all), "", AIFeature::summaries,
         false},
        {"anthropic with a key", settingsFor(LLMProviderKind::anthropic, "", {}, all), "sk-ant-1", AIFeature::summaries,
         true},
        {"openAI with a key and no model", settingsFor(LLMProviderKind::openAI, "", {}, all), "sk-1",
         AIFeature::rewrite, true},
    };
    for (const auto& c : cases) {
        auto ai = make();
        ai->save(c.settings);
        if (c.cachedKey) ai->cacheKey(c.settings.kind, *c.cachedKey);
        const AIRoute route = ai->route(c.feature);
        EXPECT_EQ(route.externalSettings() != nullptr, c.external) << c.name;
        if (c.external) {
            EXPECT_EQ(route, AIRoute::external(c.settings)) << c.name;
        }
    }
}

TEST_F(AISettingsTest, TheLaunchRefreshCachesTheStoredKindsKeyAndRoutingFollowsIt) {
    LLMSettings settings;
    settings.kind = LLMProviderKind::anthropic;
    settings.consentedFeatures = {AIFeature::summaries};
    make()->save(settings);

    auto ai = make();  // a new process: nothing cached yet
    EXPECT_EQ(ai->route(AIFeature::summaries), AIRoute::onDevice());
    ai->refreshKeyAtLaunch();  // nothing in the keyring: the cache stays empty
    EXPECT_EQ(keychain->reads, std::vector<std::string>{"ai-api-key.anthropic"});
    EXPECT_FALSE(ai->cachedKey(LLMProviderKind::anthropic));

    keychain->items["ai-api-key.anthropic"] = KeychainPort::Found{"sk-ant-1"};
    ai->refreshKeyAtLaunch();
    EXPECT_EQ(ai->cachedKey(LLMProviderKind::anthropic), "sk-ant-1");
    EXPECT_EQ(ai->route(AIFeature::summaries), AIRoute::external(settings));
    // A keyring failure keeps the key already cached.
    keychain->items["ai-api-key.anthropic"] = KeychainPort::Failed{-1, "Keychain: locked"};
    ai->refreshKey(LLMProviderKind::anthropic);
    EXPECT_EQ(ai->cachedKey(LLMProviderKind::anthropic), "sk-ant-1");
    ai->forgetKey(LLMProviderKind::anthropic);
    EXPECT_EQ(ai->route(AIFeature::summaries), AIRoute::onDevice());
    // A local server needs no key: nothing is read at launch.
    settings.kind = LLMProviderKind::localServer;
    ai->save(settings);
    make()->refreshKeyAtLaunch();
    EXPECT_EQ(keychain->reads.size(), 3u);
}

TEST_F(AISettingsTest, SummarySourcesAreForgottenPast200BeforeTheNextOne) {
    auto ai = make();
    for (int k = 0; k <= 200; ++k) ai->noteSummarySource("line " + std::to_string(k), "Ollama");
    EXPECT_EQ(ai->summarySource("line 0"), "Ollama");
    EXPECT_EQ(ai->summarySource("line 200"), "Ollama");
    ai->noteSummarySource("new line", "Claude");
    EXPECT_FALSE(ai->summarySource("line 0"));
    EXPECT_EQ(ai->summarySource("new line"), "Claude");
}

}  // namespace
}  // namespace corvane::testing
