#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AIAccess/core/ModelSettingsSection.h"
#include "MailStore/core/AISettings.h"
#include "MailStore/core/KeychainPort.h"
#include "MailStore/tests/FakeModelServer.h"
#include "Platform/DefaultsDomain.h"
#include "Support/AwaitCallback.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane::testing {
namespace {

using Status = ModelSettingsSection::Status;
using namespace std::chrono_literals;

// A keyring whose answers wait until the test releases them, as the real one answers later.
class HeldKeychain final : public KeychainPort {
public:
    std::map<std::string, std::string> items;
    std::optional<std::string> writeFailure;
    std::deque<std::function<void()>> held;
    int deletes = 0;

    void password(std::string key, std::function<void(ReadResult)> done) override {
        held.push_back([this, key, done] {
            const auto found = items.find(key);
            done(found != items.end() ? ReadResult{Found{found->second}} : ReadResult{NotFound{}});
        });
    }
    void setPassword(std::string secret, std::string key, std::optional<std::string>,
                     std::function<void(WriteResult)> done) override {
        if (writeFailure) return done(std::unexpected(*writeFailure));
        items[key] = secret;
        done({});
    }
    void deletePassword(std::string key, std::function<void()> done) override {
        ++deletes;
        items.erase(key);
        done();
    }
    void releaseAll() {
        while (!held.empty()) {
            auto next = std::move(held.front());
            held.pop_front();
            next();
        }
    }
};

class ModelSettingsSectionTest : public ::testing::Test {
protected:
    // The connection checks wait here until the test answers them.
    struct PendingCheck {
        LLMSettings settings;
        std::optional<std::string> key;
        std::expected<std::vector<std::string>, std::string> answer;
        std::move_only_function<void()> resume;
    };

    std::shared_ptr<ModelSettingsSection> make(bool realChecks = false) {
        ModelSettingsSection::Ports ports{.ai = ai, .main = context.get_executor(), .listModels = {},
                                          .changed = [this] { ++changes; }};
        if (!realChecks) {
            ports.listModels = [this](LLMSettings settings, std::optional<std::string> key)
                -> asio::awaitable<std::expected<std::vector<std::string>, std::string>> {
                auto check = std::make_shared<PendingCheck>();
                check->settings = std::move(settings);
                check->key = std::move(key);
                checks.push_back(check);
                auto waiting = awaitCallback([check](std::move_only_function<void()> done) { check->resume = std::move(done); },
                                             [] {});
                co_await std::move(waiting);
                co_return check->answer;
            };
        }
        auto section = ModelSettingsSection::make(std::move(ports));
        section->appear();
        settle();
        return section;
    }
    void answer(std::expected<std::vector<std::string>, std::string> result) {
        settle();
        ASSERT_FALSE(checks.empty());
        auto check = checks.front();
        checks.pop_front();
        check->answer = std::move(result);
        check->resume();
        settle();
    }
    void settle() {
        keychain->releaseAll();
        context.restart();
        context.poll();
        keychain->releaseAll();
        context.restart();
        context.poll();
    }
    // For real requests: runs until `done` or gives up after many rounds.
    void runUntil(const std::function<bool()>& done) {
        for (int round = 0; round < 400 && !done(); ++round) {
            context.restart();
            context.run_one_for(50ms);
        }
    }
    LLMSettings stored() const { return AISettings::load(DefaultsDomain(defaults->fileURL())); }

    asio::io_context context;
    ScratchFolder folder;
    std::shared_ptr<DefaultsDomain> defaults = std::make_shared<DefaultsDomain>(folder.path() / "Defaults.json");
    std::shared_ptr<HeldKeychain> keychain = std::make_shared<HeldKeychain>();
    std::shared_ptr<AISettings> ai = AISettings::make(defaults, keychain);
    std::deque<std::shared_ptr<PendingCheck>> checks;
    int changes = 0;
};

TEST_F(ModelSettingsSectionTest, OnDeviceHidesEveryProviderRowAndEachKindShowsItsOwn) {
    auto section = make();
    EXPECT_FALSE(section->showsProviderRows());
    const struct {
        LLMProviderKind kind;
        bool server, key;
        const char* placeholder;
    } cases[] = {{LLMProviderKind::localServer, true, false, "llama3.1"},
                 {LLMProviderKind::anthropic, false, true, "claude-haiku-4-5"},
                 {LLMProviderKind::openAI, false, true, "gpt-5-mini"}};
    for (const auto& c : cases) {
        section->chooseKind(c.kind);
        settle();
        EXPECT_TRUE(section->showsProviderRows());
        EXPECT_EQ(section->showsServer(), c.server) << c.placeholder;
        EXPECT_EQ(section->showsKey(), c.key) << c.placeholder;
        EXPECT_EQ(section->modelPlaceholder(), c.placeholder);
        EXPECT_EQ(stored().kind, c.kind) << "every change is saved at once";
    }
    section->chooseKind(LLMProviderKind::apple);
    EXPECT_FALSE(section->showsProviderRows());
}

TEST_F(ModelSettingsSectionTest, TheKeyGoesOnlyToTheKeyringAndItsSaveStartsACheck) {
    auto section = make();
    section->chooseKind(LLMProviderKind::anthropic);
    EXPECT_EQ(section->keyStored(), std::nullopt) << "the keyring is being read";
    EXPECT_FALSE(section->keyFieldEnabled());
    settle();
    EXPECT_EQ(section->keyStored(), false);
    EXPECT_FALSE(section->canCheck());

    section->setKeyDraft("   \n");
    EXPECT_FALSE(section->canSaveKey());
    section->saveKey();
    EXPECT_TRUE(keychain->items.empty());

    section->setKeyDraft("  sk-ant-secret-1 ");
    section->saveKey();
    settle();
    EXPECT_EQ(keychain->items.at("ai-api-key.anthropic"), "sk-ant-secret-1");
    EXPECT_EQ(ai->cachedKey(LLMProviderKind::anthropic), "sk-ant-secret-1");
    EXPECT_EQ(section->keyDraft(), "");
    EXPECT_EQ(section->keyStored(), true);
    EXPECT_EQ(section->status().kind, Status::Kind::checking);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks.front()->key, "sk-ant-secret-1");
    EXPECT_FALSE(section->canCheck()) << "no second check while one runs";
    answer(std::vector<std::string>{"claude-haiku-4-5"});
    EXPECT_EQ(section->statusText(), "Connected · 1 model");
    EXPECT_EQ(stored().models.count(LLMProviderKind::anthropic), 0u) << "the provider's default model applies";
    const std::string file = defaults->text(LLMSettings::defaultsKey).value_or("");
    EXPECT_EQ(file.find("sk-ant"), std::string::npos) << file;

    section->removeKey();
    EXPECT_EQ(section->keyStored(), false);
    EXPECT_EQ(section->status(), Status{});
    EXPECT_FALSE(ai->cachedKey(LLMProviderKind::anthropic));
    EXPECT_EQ(keychain->items.count("ai-api-key.anthropic"), 0u);

    keychain->writeFailure = "Keychain: The keyring is locked.";
    section->setKeyDraft("sk-ant-2");
    section->saveKey();
    settle();
    EXPECT_EQ(section->status(), (Status{Status::Kind::failed, 0, "Keychain: The keyring is locked."}));
    EXPECT_EQ(section->keyDraft(), "sk-ant-2");
    EXPECT_FALSE(ai->cachedKey(LLMProviderKind::anthropic));
}

TEST_F(ModelSettingsSectionTest, ServerAddressModelNameAndFeaturesFollowTheCommittedSettings) {
    auto section = make();
    section->chooseKind(LLMProviderKind::localServer);
    section->setServerDraft("  http://192.168.1.9:11434/v1 ");
    EXPECT_FALSE(section->showsServerWarning()) << "typing commits nothing";
    section->commitServer();
    EXPECT_EQ(stored().localBaseURL, "http://192.168.1.9:11434/v1");
    EXPECT_TRUE(section->showsServerWarning());
    EXPECT_FALSE(section->canCheck());
    EXPECT_NE(section->privacyText().find("to your model server."), std::string::npos);

    section->choosePreset(LocalServerPreset::lmStudio);
    EXPECT_EQ(section->serverDraft(), "http://localhost:1234/v1");
    EXPECT_FALSE(section->showsServerWarning());
    EXPECT_TRUE(section->canCheck());
    EXPECT_EQ(section->privacyText(),
              "Text you summarise, rewrite or ask ideas for is sent from this computer to a model server on this "
              "computer. One-time codes and sign-in links are removed first. Everything else stays on this computer.");
    section->setServerDraft("https://models.example.com/v1/");
    section->commitServer();
    EXPECT_NE(section->privacyText().find("to models.example.com."), std::string::npos) << section->privacyText();

    section->setModelName("  llama3.1 ");
    EXPECT_EQ(stored().models.at(LLMProviderKind::localServer), "llama3.1");
    section->setFeature(AIFeature::rewrite, true);
    section->setFeature(AIFeature::summaries, true);
    section->setFeature(AIFeature::summaries, false);
    EXPECT_EQ(stored().consentedFeatures, std::set<AIFeature::Value>{AIFeature::rewrite});
    EXPECT_TRUE(section->featureOn(AIFeature::rewrite));
}

TEST_F(ModelSettingsSectionTest, AChecksResultCountsOnlyForTheProviderItWasStartedFor) {
    auto section = make();
    section->chooseKind(LLMProviderKind::localServer);
    section->checkConnection();
    answer(std::vector<std::string>{"qwen3", "llama3.1"});
    EXPECT_EQ(section->statusText(), "Connected · 2 models");
    EXPECT_EQ(stored().models.at(LLMProviderKind::localServer), "qwen3") << "a local server gets the first model";
    EXPECT_EQ(section->modelOptions(), (std::vector<std::string>{"qwen3", "llama3.1"}));

    section->setModelName("mistral");
    EXPECT_EQ(section->modelOptions(), (std::vector<std::string>{"mistral", "qwen3", "llama3.1"}));
    section->checkConnection();
    answer(std::vector<std::string>{});
    EXPECT_EQ(section->statusText(), "Connected · 0 models");
    EXPECT_TRUE(section->modelOptions().empty()) << "the model name stays a text field";
    EXPECT_EQ(stored().models.at(LLMProviderKind::localServer), "mistral");

    section->checkConnection();
    section->chooseKind(LLMProviderKind::openAI);
    EXPECT_EQ(section->status(), Status{});
    answer(std::unexpected(std::string("late")));
    EXPECT_EQ(section->status().kind, Status::Kind::idle) << "a result for a kind chosen away from is dropped";
    section->chooseKind(LLMProviderKind::localServer);
    EXPECT_EQ(section->status().kind, Status::Kind::idle);
}

// The check goes to the server itself: its model list, or its refusal in words.
TEST_F(ModelSettingsSectionTest, TheCheckListsTheServersModelsOverHTTP) {
    FakeModelServer server(R"({"data":[{"id":"llama3.1"}]})");
    FakeModelServer refusing(R"({"error":{"message":"Incorrect API key"}})", 401);
    auto section = make(true);
    section->chooseKind(LLMProviderKind::localServer);
    section->setServerDraft(server.baseURL());
    section->checkConnection();  // commits the typed address first
    runUntil([&] { return section->status().kind != Status::Kind::checking; });
    EXPECT_EQ(section->statusText(), "Connected · 1 model");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].head.starts_with("GET /v1/models")) << server.requests()[0].head;

    section->setServerDraft(refusing.baseURL());
    section->checkConnection();
    runUntil([&] { return section->status().kind != Status::Kind::checking; });
    EXPECT_EQ(section->status().kind, Status::Kind::failed);
    EXPECT_FALSE(section->statusText().empty());
}

}  // namespace
}  // namespace corvane::testing
