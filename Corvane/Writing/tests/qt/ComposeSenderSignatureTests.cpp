// Choosing another sender in a window whose rich body is shown in a text area: the signature is
// swapped where it stands, and the formatting of the rest of the body stays.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "Compose/RichPlainText.h"
#include "Kit/core/PreferenceAccessors.h"
#include "Kit/tests/QtTestApp.h"
#include "Writing/core/ComposeView.h"
#include "Writing/qt/ComposeEditorController.h"
#include "Writing/qt/ComposeFromPickerModel.h"
#include "Writing/qt/ComposeWindowModel.h"
#include "Writing/tests/ComposeStoreHarness.h"

namespace corvane::testing {
namespace {

// Each test gets an account with two senders and a live text area to edit in. The account's own
// signature is "Ann" and the identity's is "Ann\nWork Ltd", so one is the start of the other: a
// swap that added text instead of replacing it, or left the second line behind on the way back,
// shows in the comparisons of the whole body.
class ComposeSenderTest : public ComposeStoreHarness {
protected:
    static void SetUpTestSuite() { test::qtApp(); }
    void SetUp() override {
        test::qtApp();
        auto signedIn = makeAccount("ann@example.test");
        signedIn.signature = "Ann";
        signedIn.identities = std::vector<MailIdentity>{
            MailIdentity(Uuid::random(), "Ann at Work", "ann@work.test", "Ann\nWork Ltd", "", "", false)};
        startWith(signedIn);
        engine_ = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine_.get());
        component.setData(
            "import QtQuick\nWindow { width: 480; height: 320; visible: true\n"
            "property alias area: area\nTextEdit { id: area; anchors.fill: parent } }",
            QUrl());
        // The window made by create() belongs to the caller, so window_ takes it over. It is null
        // when the QML fails to load, and the assertion then ends the test before area() can read
        // through it.
        window_.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window_) << component.errorString().toStdString();
    }
    QQuickItem* area() const { return window_->property("area").value<QQuickItem*>(); }

    // Declared before window_ so that it is destroyed after it: members go in reverse order, and
    // QML objects must not outlive their engine.
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
};

TEST_F(ComposeSenderTest, AnotherIdentitySwapsTheSignatureInARichBodyAndKeepsItsFormatting) {
    // Set before the model and its draft are made, since the test needs a body that has formatting
    // to lose.
    PreferenceAccessors::setPreferredComposeFormat(*defaults, ComposeFormat::rich);
    auto model = std::make_unique<ComposeWindowModel>(
        ComposeWindowModel::Services{
            .store = store, .journal = journal, .openSettings = {}, .chooseFiles = {}},
        ComposeWindowModel::draftFromFields(*store,
                                            {{"to", "bob@example.test"},
                                             {"accountID", QString::fromStdString(account.id.string())},
                                             {"body", "Hello world"}}),
        QList<QUrl>());
    model->editor().attach(area());
    model->appeared();
    settle();
    // The body passed in has no signature; the window adds the blank line, the "-- " separator and
    // the account's signature. The swaps below need that block to be there.
    ASSERT_EQ(model->view().draft.body, "Hello world\n\n-- \nAnn");
    // "world" in bold, as the person made it.
    RichDocument document;
    // The document repeats the draft's text paragraph by paragraph ("Hello world", "", "-- ",
    // "Ann"), so the bold run is the one thing that differs from the text just asserted.
    RichParagraph greeting = RichParagraph::fromText("Hello ");
    greeting.runs.push_back(RichRun::textRun("world", true));
    document.blocks.emplace_back(std::move(greeting));
    for (const char* line : {"", "-- ", "Ann"}) document.blocks.emplace_back(RichParagraph::fromText(line));
    model->editor().load(ComposeFormat::rich, "", document, {});
    // The loaded document has to reach the draft before a sender is picked, as the checks below
    // read the draft and expect the bold in it.
    model->editor().flushPendingChange();

    model->fromPicker().pick(1);  // the work address
    const auto& draft = model->view().draft;
    EXPECT_EQ(draft.identityEmail, "ann@work.test");
    EXPECT_EQ(draft.body, "Hello world\n\n-- \nAnn\nWork Ltd");
    ASSERT_TRUE(draft.rich);
    EXPECT_EQ(RichPlainText::text(*draft.rich), draft.body);
    // Merging first makes the count independent of how the editor split the text: "Hello " and the
    // bold "world" are left, hence two runs with the bold one at index 1.
    const auto runs = RichParagraph::merged(draft.rich->paragraphs().at(0).runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[1].bold) << "the formatting above the signature stays";
    EXPECT_EQ(model->editor().snapshot().rich, draft.rich) << "the editor shows what the draft holds";

    // Back to the account's own address: its signature returns.
    model->fromPicker().pick(0);
    EXPECT_EQ(model->view().draft.body, "Hello world\n\n-- \nAnn");
    EXPECT_TRUE(RichParagraph::merged(model->view().draft.rich->paragraphs().at(0).runs).at(1).bold);
}

// One unbroken line of 200,000 characters makes the editor hold text back, which the assertion on
// hasUnshownText() confirms before anything is swapped. Without it the test could pass on a body
// that was shown whole.
TEST_F(ComposeSenderTest, AnotherIdentitySwapsTheSignatureOfABodyTooLongToLayOutWhole) {
    // The signature lies in the part kept out of the editor.
    const std::string line(200'000, 'x');
    auto model = std::make_unique<ComposeWindowModel>(
        ComposeWindowModel::Services{
            .store = store, .journal = journal, .openSettings = {}, .chooseFiles = {}},
        ComposeWindowModel::draftFromFields(*store,
                                            {{"to", "bob@example.test"},
                                             {"accountID", QString::fromStdString(account.id.string())},
                                             {"body", QString::fromStdString(line)}}),
        QList<QUrl>());
    model->editor().attach(area());
    model->appeared();
    settle();
    ASSERT_TRUE(model->editor().hasUnshownText());
    // Compared with == inside the assertion because the _EQ form would print both
    // 200,000-character strings on a failure.
    ASSERT_TRUE(model->view().draft.body == line + "\n\n-- \nAnn");

    model->fromPicker().pick(1);
    EXPECT_TRUE(model->view().draft.body == line + "\n\n-- \nAnn\nWork Ltd");
    // The snapshot has to cover the unshown part too, so this fails if the swap reached the draft
    // but not the text the editor keeps back.
    EXPECT_TRUE(model->editor().snapshot().plain == model->view().draft.body) << "the editor holds what the draft holds";
    model->fromPicker().pick(0);
    EXPECT_TRUE(model->editor().snapshot().plain == line + "\n\n-- \nAnn");
}

}  // namespace
}  // namespace corvane::testing
