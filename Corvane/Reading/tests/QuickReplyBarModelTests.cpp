// The reply ideas under the open message with the store's real AI path: the model server on
// loopback stands for the provider the person set up for reply ideas.
#include "Reading/qt/QuickReplyBarModel.h"

#include <gtest/gtest.h>

#include <chrono>

#include "AI/LLMSettings.h"
#include "Kit/core/AppDefaults.h"
#include "Kit/core/LargeBody.h"
#include "MailStore/core/AISettings.h"
#include "MailStore/tests/FakeModelServer.h"
#include "Reading/tests/ReaderInboxTest.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

class QuickReplyBarModelTest : public ReaderInboxTest {
protected:
    void SetUp() override {
        startInbox({{1, readerRaw("Friday", "Can we meet on Friday?")},
                    {2, readerRaw("Report", "Here is the report you asked for.")}});
    }
    // Reply ideas (and only they) go to the server at `address`; AI writing help on.
    void useProvider(const std::string& address) {
        LLMSettings settings;
        settings.kind = LLMProviderKind::localServer;
        settings.localBaseURL = address;
        settings.models[LLMProviderKind::localServer] = "m";
        settings.consentedFeatures = {AIFeature::replyIdeas};
        store->aiSettings()->save(settings);
        ASSERT_TRUE(defaults->set(AppDefaults::aiWritingHelpKey, true).has_value());
    }
public:
    static QStringList texts(const QVariantList& ideas) {
        QStringList out;
        for (const auto& idea : ideas) out << idea.toMap().value(QStringLiteral("text")).toString();
        return out;
    }
};

TEST_F(QuickReplyBarModelTest, WithoutAProviderTheCannedIdeasShowAndMoreIdeasIsHidden) {
    QuickReplyBarModel bar;
    bar.setStore(object.get());
    store->setSelectedMessageID(first.id());
    settle();
    ASSERT_TRUE(bar.shown());
    const auto ideas = bar.ideas();
    ASSERT_FALSE(ideas.isEmpty());
    const auto idea = ideas.front().toMap();
    EXPECT_TRUE(idea.value("text").toString().startsWith("Hi Ann,\n\n")) << idea.value("text").toString().toStdString();
    EXPECT_FALSE(idea.value("label").toString().contains(QStringLiteral("Hi Ann")));
    EXPECT_FALSE(bar.canAskForIdeas());

    // A reply from the bar answers this message, the idea first, then the quote.
    const auto fields = bar.replyFields(idea.value("text").toString());
    EXPECT_EQ(fields.value("subject").toString(), QStringLiteral("Re: Friday"));
    EXPECT_TRUE(fields.value("to").toString().contains(QStringLiteral("ann@example.test")));
    EXPECT_TRUE(fields.value("body").toString().startsWith(idea.value("text").toString() + "\n"));
    EXPECT_TRUE(fields.value("body").toString().contains(QStringLiteral("> Can we meet on Friday?")));
}

// Ideas belong to the message they were asked for: an answer that arrives after the reader moved
// on is dropped, never shown under (or sent in reply to) the next message.
TEST_F(QuickReplyBarModelTest, ProviderIdeasReplaceTheChipsOnlyForTheMessageTheyWereAskedFor) {
    FakeModelServer server(FakeModelServer::completion("- Friday suits me.\n- Let me check."));
    useProvider(server.baseURL());
    QuickReplyBarModel bar;
    bar.setStore(object.get());
    store->setSelectedMessageID(first.id());
    settle();
    ASSERT_TRUE(bar.canAskForIdeas());
    EXPECT_EQ(bar.ideasHelp(), QStringLiteral("Ask Local model · m for reply ideas"));

    bar.moreIdeas();
    EXPECT_TRUE(bar.thinking());
    store->setSelectedMessageID(second.id());
    ASSERT_TRUE(runUntil([&] { return bar.messageID() == QString::fromStdString(second.id()); }));
    runUntil([] { return false; }, 25);  // time for the first message's answer to come and go
    EXPECT_FALSE(bar.thinking());
    EXPECT_FALSE(texts(bar.ideas()).contains(QStringLiteral("Hi Ann,\n\nFriday suits me.")));

    bar.moreIdeas();
    ASSERT_TRUE(runUntil([&] { return !bar.thinking(); }));
    EXPECT_EQ(texts(bar.ideas()), (QStringList{"Hi Ann,\n\nFriday suits me.", "Hi Ann,\n\nLet me check."}));
    EXPECT_EQ(bar.ideas().front().toMap().value("label").toString(), QStringLiteral("Friday suits me."));
    EXPECT_FALSE(server.requests().empty());
}

// The bar (and the docked reply it carries) stands under a message once its body is in, never
// under a draft: there the draft bar offers to go on writing instead.
class QuickReplyBarDraftTest : public ReaderInboxTest {
protected:
    void SetUp() override {
        startInbox(
            {{1, readerRaw("Friday", "Can we meet on Friday?")}, {2, readerRaw("Report", "Half written.")}},
            [](MessageSummary& summary) {
                if (summary.subject == "Report") summary.flags.push_back("\\Draft");
            });
    }
};

TEST_F(QuickReplyBarDraftTest, TheBarAndItsDockedReplyStandUnderAMessageButNotUnderADraft) {
    QuickReplyBarModel bar;
    bar.setStore(object.get());
    EXPECT_FALSE(bar.present()) << "nothing open";
    store->setSelectedMessageID(first.id());
    ASSERT_TRUE(runUntil([&] { return bar.present(); }));
    EXPECT_TRUE(bar.shown());
    store->setSelectedMessageID(second.id());
    ASSERT_TRUE(runUntil([&] { return store->openMessage() && store->openMessage()->parsed; }));
    settle();
    EXPECT_FALSE(bar.present());
    EXPECT_FALSE(bar.shown());
    EXPECT_TRUE(bar.ideas().isEmpty());
}

class QuickReplyBarLargeTest : public ReaderInboxTest {
protected:
    void SetUp() override {
        std::string body = "Can we meet on Friday?\r\n";
        while (body.size() <= LargeBody::bytes * 2) body += "The agenda runs on, item after item, line after line.\r\n";
        startInbox({{1, readerRaw("Friday", body)}, {2, readerRaw("Report", "Here is the report you asked for.")}},
                   [](MessageSummary& summary) { summary.messageID = "<" + Uuid::random().string() + "@example.test>"; });
    }
};

// A large message's ideas are read off the window's thread: none at the open, the message's own
// soon after; those of a message left on the way are dropped.
TEST_F(QuickReplyBarLargeTest, ALargeMessagesIdeasComeAfterTheOpenAndOnlyForTheMessageShown) {
    QuickReplyBarModel bar;
    bar.setStore(object.get());
    store->setSelectedMessageID(first.id());
    settle();
    EXPECT_TRUE(bar.ideas().isEmpty()) << "read on the window's thread";
    ASSERT_TRUE(test::runUntil([&] { return !bar.ideas().isEmpty(); }));
    EXPECT_TRUE(QuickReplyBarModelTest::texts(bar.ideas()).join("|").contains(QStringLiteral("That works for me")));

    // Left before its ideas were made: the next message keeps its own.
    store->setSelectedMessageID(second.id());
    settle();
    store->setSelectedMessageID(first.id());
    settle();
    store->setSelectedMessageID(second.id());
    settle();
    const auto own = QuickReplyBarModelTest::texts(bar.ideas());
    ASSERT_FALSE(own.isEmpty());
    for (int turn = 0; turn < 50; ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(QuickReplyBarModelTest::texts(bar.ideas()), own);
}

}  // namespace
}  // namespace corvane::testing
