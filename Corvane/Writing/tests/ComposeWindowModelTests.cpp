// The compose window's model against a store in virtual time: the close guard's question and its
// three answers, the body coming back to the field only when the window changed it, and the
// drafts of the last run reopening in a bounded number of windows.
#include <memory>

#include "Writing/core/ComposeView.h"
#include "Writing/tests/ComposeStoreHarness.h"
#include "Writing/qt/ComposeWindowModel.h"
#include "Writing/qt/DraftReopener.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

class ComposeWindowModelTest : public ComposeStoreHarness {
protected:
    void SetUp() override {
        auto signedIn = makeAccount("ann@example.test");
        signedIn.signature = "Ann";
        startWith(signedIn);
    }
    std::unique_ptr<ComposeWindowModel> open(const QVariantMap& fields) {
        auto model = std::make_unique<ComposeWindowModel>(
            ComposeWindowModel::Services{.store = store, .journal = journal, .openSettings = {}, .chooseFiles = {}},
            ComposeWindowModel::draftFromFields(*store, fields), QList<QUrl>());
        QObject::connect(model.get(), &ComposeWindowModel::closeNow, [this] { ++closes; });
        model->appeared();
        settle();
        return model;
    }
    int closes = 0;
};

TEST_F(ComposeWindowModelTest, TheCloseGuardAsksOnlyForUnsavedChangesAndEachAnswerDoesItsPart) {
    auto untouched = open({{"to", "bob@example.test"}});
    EXPECT_TRUE(untouched->shouldClose()) << "nothing to lose";
    EXPECT_FALSE(untouched->askingToSave());

    struct Case {
        int answer;
        bool closes;
        std::size_t serverSaves;  // after the window went
        bool journalKept;         // right after the answer
    };
    for (const auto& c : {Case{2, false, 0, true}, Case{0, true, 1, true}, Case{1, true, 0, false}}) {
        closes = 0;
        auto model = open({{"to", "bob@example.test"}, {"subject", "Guarded"}});
        session->appendedDrafts.clear();  // the last save of the window before
        model->setBody("Unsaved words");
        journal->flush();
        EXPECT_FALSE(model->shouldClose());
        EXPECT_TRUE(model->askingToSave());
        EXPECT_FALSE(model->shouldClose()) << "a second close while asking is refused";
        model->answerClose(c.answer);
        EXPECT_FALSE(model->askingToSave());
        EXPECT_EQ(closes, c.closes ? 1 : 0) << c.answer;
        EXPECT_EQ(journal->contains(model->view().draft.id), c.journalKept) << c.answer;
        if (!c.closes) {
            EXPECT_FALSE(model->shouldClose()) << "Cancel: the next close asks again";
            continue;
        }
        EXPECT_TRUE(model->shouldClose());
        model->closed();
        settle();
        EXPECT_EQ(drafts(), c.serverSaves) << c.answer;
    }
}

TEST_F(ComposeWindowModelTest, TheBodyGoesBackToTheFieldOnlyWhenTheWindowChangedIt) {
    auto model = open({{"to", "bob@example.test"}, {"body", "Hello"}});
    EXPECT_EQ(model->body(), "Hello\n\n-- \nAnn") << "the signature is placed";
    EXPECT_EQ(model->focusField(), "body") << "with a recipient the body takes the keys";
    auto reply = open({{"to", "bob@example.test"}, {"body", "\n\nOn Monday, Bob wrote:\n> the plan"}});
    EXPECT_EQ(reply->body(), "\n\n-- \nAnn\n\nOn Monday, Bob wrote:\n> the plan") << "the signature goes above the quote";
    model->focusTaken();
    model->setSubject("Typing elsewhere");
    EXPECT_EQ(model->focusField(), "") << "and only once";
    int outside = 0;
    QObject::connect(model.get(), &ComposeWindowModel::fieldsChanged, [&outside] { ++outside; });
    model->setBody("Hello there\n\n-- \nAnn");
    model->setSubject("Typed");
    EXPECT_EQ(outside, 0) << "typing never echoes into the field";

    auto second = store->accounts().front();
    second.id = Uuid::random();
    second.email = "ann@work.test";
    second.signature = "Ann at work";
    store->addAccount(second, std::string("secret"));
    settle();
    model->chooseFrom(1);
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(model->body(), "Hello there\n\n-- \nAnn at work");
}

TEST_F(ComposeWindowModelTest, ReopenedDraftsOpenUpToTheLimitAndTheRestAreListed) {
    std::vector<std::string> opened;
    int listShown = 0;
    DraftReopener reopener(
        store, [&opened](const ComposeDraft& draft) { opened.push_back(draft.subject); }, [&listShown] { ++listShown; },
        2);
    for (const char* subject : {"One", "Two", "Three", "Four"}) {
        ComposeDraft draft;
        draft.id = Uuid::random();
        draft.subject = subject;
        store->setReopenDraft(draft);
        EXPECT_FALSE(store->requests().reopenDraft) << "taken at once, so the store goes on";
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(reopener.listed(), (QStringList{"Three", "Four"}));
    EXPECT_EQ(listShown, 1);
    reopener.openListed(1);
    EXPECT_EQ(opened.back(), "Four");
    EXPECT_EQ(reopener.listed(), QStringList{"Three"});
}

}  // namespace
}  // namespace corvane::testing
