/*
 * Follows text from a thread or draft through the saved AI settings to a model server, and the
 * answer back to what the caller receives. The fixture keeps its settings in a scratch folder with
 * a fake keychain. A test starts a fake server, saves its address and the consented features, and
 * then runs each feature to its end on the fixture's context. The server's recorded requests show
 * what left the app, and the results show how answers are split, or replaced when no provider
 * works. Line splitting, style names and length limits are checked through static functions,
 * without a server.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <memory>
#include <string>
#include <vector>

#include "AI/LLMSettings.h"
#include "Compose/QuickReplies.h"
#include "FakeModelServer.h"
#include "MailStore/core/AISettings.h"
#include "MailStore/core/OnDeviceAI.h"
#include "Platform/DefaultsDomain.h"
#include "StoreHarness.h"
#include "Support/Text.h"
#include "Support/tests/RunToEnd.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane::testing {
namespace {

// Holds a code and a sign-in link, which may not be sent, and ends in a plain sentence that must
// be, so hiding can be told from dropping the whole text.
constexpr const char* codeMail = "Your sign-in code is 482913.\nReset here: "
                                 "https://accounts.example.com/reset?token=Zx81Kq0Lm4Tn7Vb2Rc9Hs5Wd3\nSee you Friday?";

class OnDeviceAITest : public ::testing::Test {
protected:
    // The model server at `address`, with `consent` allowed to go there.
    void useServer(const std::string& address, std::set<AIFeature::Value> consent) {
        // Starts from fresh settings, so each call replaces the address and the consent of the one
        // before instead of adding to them.
        LLMSettings settings;
        settings.kind = LLMProviderKind::localServer;
        settings.localBaseURL = address;
        settings.models[LLMProviderKind::localServer] = "m";
        settings.consentedFeatures = std::move(consent);
        ai->save(settings);
    }
    // The full name is needed: inside the class, plain `run` finds this one-argument member and
    // not the free function.
    template <class T>
    T run(asio::awaitable<T> operation) { return corvane::testing::run(context, std::move(operation)); }

    static std::vector<ThreadDigestMessage> thread(const std::string& body) {
        return {{"Ann", Date(), "Can we move the launch to Friday? The room is free then."},
                {"Bob", Date(), body}};
    }

    asio::io_context context;
    // Order matters from here on: the defaults file lies in the folder, the settings are made from
    // the defaults, and the features take the settings. Destruction runs the other way.
    ScratchFolder folder;
    std::shared_ptr<DefaultsDomain> defaults = std::make_shared<DefaultsDomain>(folder.path() / "Defaults.json");
    std::shared_ptr<AISettings> ai = AISettings::make(defaults, std::make_shared<FakeKeychain>());
    OnDeviceAI features{ai};
};

TEST(OnDeviceAIBulletLines, KeepsUpToFourShortItemsWithoutTheirMarks) {
    // A lead-in line counts as an item: in the first case it takes one of the four places, so
    // "four" and "five" both fall away. A mark is removed once, and only with a space after it:
    // "-dash kept" stays whole and "- - twice" becomes "- twice". A line of 399 characters is
    // kept, while one of 400 is dropped, not shortened.
    const struct {
        std::string answer;
        std::vector<std::string> lines;
    } cases[] = {
        {"Here is the gist:\n\n- one\n- two\n- three\n- four\n- five", {"Here is the gist:", "one", "two", "three"}},
        {"\u2022 bullet\n-dash kept\n1. numbered\n* star\n", {"bullet", "-dash kept", "1. numbered", "star"}},
        {"  \u2013 en dash  \r\nsecond\rthird\u2028fourth", {"en dash", "second", "third", "fourth"}},
        {"- - twice\n\v\f\u0085next", {"- twice", "next"}},
        {std::string(399, 'a') + "\n" + std::string(400, 'b'), {std::string(399, 'a')}},
        {"   \n\t\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(OnDeviceAI::bulletLines(c.answer), c.lines) << c.answer;
}

TEST(OnDeviceAIRewriteStyle, RawValuesAreExact) {
    for (const auto style : OnDeviceAI::allRewriteStyles)
        EXPECT_EQ(OnDeviceAI::rewriteStyle(OnDeviceAI::rawValue(style)), style);
    // Matching is case-sensitive, and an unknown name gives no style instead of a default one.
    EXPECT_FALSE(OnDeviceAI::rewriteStyle("Shorter"));
    EXPECT_FALSE(OnDeviceAI::rewriteStyle("casual"));
}

// Whatever the feature, text reaches the provider only with its codes and sign-in links hidden.
TEST_F(OnDeviceAITest, EveryFeatureSendsTextWithoutCodesOrSignInLinks) {
    // One answer serves all three features: the summary splits it into lines without their dashes,
    // the rewrite returns it as it came.
    FakeModelServer server(FakeModelServer::completion("- Friday works.\n- Let's talk."));
    useServer(server.baseURL(), {AIFeature::summaries, AIFeature::replyIdeas, AIFeature::rewrite});

    const auto summary = run(features.summary(thread(codeMail)));
    EXPECT_EQ(summary, (OnDeviceAI::Summary{{"Friday works.", "Let's talk."}, true, "Local model · m"}));
    EXPECT_EQ(ai->summarySource("Friday works."), "Local model · m");
    run(features.replyIdeas(codeMail, "Ann"));
    const auto rewritten = run(features.rewrite(codeMail, OnDeviceAI::RewriteStyle::formal));
    EXPECT_EQ(rewritten, "- Friday works.\n- Let's talk.");

    const auto requests = server.requests();
    // The loop uses the request's index to pick from three instructions, so a different count has
    // to stop the test here. The features ran one after another, which fixes the order.
    ASSERT_EQ(requests.size(), 3u);
    const char* instructions[] = {"You summarise email conversations", "Suggest three different short email replies",
                                  "Rewrite the email in a polite, professional register"};
    for (std::size_t k = 0; k < requests.size(); ++k) {
        const std::string& sent = requests[k].body;
        EXPECT_NE(sent.find(instructions[k]), std::string::npos) << sent;
        EXPECT_NE(sent.find("See you Friday?"), std::string::npos) << sent;
        EXPECT_EQ(sent.find("482913"), std::string::npos) << sent;
        EXPECT_EQ(sent.find("Zx81Kq0Lm4Tn7Vb2Rc9Hs5Wd3"), std::string::npos) << sent;
        EXPECT_NE(sent.find("[code hidden]"), std::string::npos) << sent;
        EXPECT_NE(sent.find("[sign-in link hidden]"), std::string::npos) << sent;
    }
}

TEST_F(OnDeviceAITest, ProviderIdeasCarryTheGreetingAndAreAtMostThree) {
    FakeModelServer server(FakeModelServer::completion("- One.\n- Two.\n- Three.\n- Four.\n- Five."));
    useServer(server.baseURL(), {AIFeature::replyIdeas});
    // The first three of the five ideas are kept, in order. Without a name no greeting is put
    // before them.
    EXPECT_EQ(run(features.replyIdeas("Are you free on Friday?", "Ann")),
              (std::vector<std::string>{"Hi Ann,\n\nOne.", "Hi Ann,\n\nTwo.", "Hi Ann,\n\nThree."}));
    EXPECT_EQ(run(features.replyIdeas("Are you free on Friday?", std::nullopt)),
              (std::vector<std::string>{"One.", "Two.", "Three."}));
}

// Without a provider for the feature (none set up, not consented, or failing) the summary and
// the ideas come from the text itself; the rewrite fails, with the provider's reason when it has one.
TEST_F(OnDeviceAITest, WithoutAWorkingProviderSummaryAndIdeasFallBackAndRewriteFails) {
    const std::string body = "Could you review the attached slides before Friday?";
    const auto canned = QuickReplies::suggestions(body, std::string("Ann"));
    const auto digest = thread("Friday works. I will send the slides tomorrow.");

    // No server has been saved in this test yet, so these three calls meet settings without a
    // provider.
    EXPECT_EQ(run(features.summary(digest)), OnDeviceAI::fallbackDigest(digest));
    EXPECT_EQ(run(features.replyIdeas(body, "Ann")), canned);
    EXPECT_EQ(run(features.rewrite(body, OnDeviceAI::RewriteStyle::shorter)),
              std::unexpected(std::string(OnDeviceAI::noModelMessage)));

    {
        FakeModelServer refused(R"({"error":{"message":"Incorrect API key"}})", 401);
        useServer(refused.baseURL(), {AIFeature::summaries, AIFeature::replyIdeas, AIFeature::rewrite});
        EXPECT_FALSE(run(features.summary(digest)).model);
        EXPECT_EQ(run(features.replyIdeas(body, "Ann")), canned);
        const auto rewritten = run(features.rewrite(body, OnDeviceAI::RewriteStyle::shorter));
        ASSERT_FALSE(rewritten);
        EXPECT_NE(rewritten.error(), OnDeviceAI::noModelMessage);
        // One request for each feature: the fallbacks above came after a refusal, not from
        // skipping the server, and nothing was tried twice.
        EXPECT_EQ(refused.requests().size(), 3u);
    }
    // The network down: the transport's error, no fallback.
    std::string closed;
    {
        // Started only to obtain an address. Once the block ends nothing listens there, so the
        // rewrite below fails to connect.
        FakeModelServer gone("{}");
        closed = gone.baseURL();
    }
    useServer(closed, {AIFeature::rewrite});
    const auto down = run(features.rewrite(body, OnDeviceAI::RewriteStyle::proofread));
    ASSERT_FALSE(down);
    EXPECT_NE(down.error(), OnDeviceAI::noModelMessage);
}

TEST_F(OnDeviceAITest, LongInputsAreCutBeforeTheyLeave) {
    const std::string draft(10'000, 'x');
    EXPECT_EQ(OnDeviceAI::rewriteRequest(draft, OnDeviceAI::RewriteStyle::shorter).prompt, std::string(6000, 'x'));
    EXPECT_EQ(OnDeviceAI::rewriteRequest("é", OnDeviceAI::RewriteStyle::shorter).system,
              "Rewrite the email to be about half as long. Keep every fact, date and request. Output only the "
              "rewritten email body, without a subject line or commentary.");
    const std::string body = std::string(4000, 'y') + "\n\nOn Monday, Ann wrote:\n> old text";
    const auto ideas = OnDeviceAI::replyIdeasRequest(body);
    // Together the two checks put the cut at exactly 3000: a run of 3000 is present, a run of 3001
    // is not.
    EXPECT_NE(ideas.prompt.find(std::string(3000, 'y')), std::string::npos);
    EXPECT_EQ(ideas.prompt.find(std::string(3001, 'y')), std::string::npos);
    EXPECT_EQ(OnDeviceAI::summaryRequest(thread(std::string(20'000, 'z'))).maxTokens, 400);
    // The bound covers the whole prompt, so the first message and any text around the messages
    // count as well as the shortened one.
    EXPECT_LE(text::characterCount(OnDeviceAI::summaryRequest(thread(std::string(20'000, 'z'))).prompt), 6200u);
}

}  // namespace
}  // namespace corvane::testing
