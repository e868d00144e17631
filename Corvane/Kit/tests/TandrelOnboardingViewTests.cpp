/*
 * Builds the onboarding view over a model with given rows and checks what reaches the interface:
 * the state of the shell's main button, the rows as maps, and the actions and finish callback
 * behind them. Page changes go both ways, from the shell to the model and from the model to the
 * shell. Actions and finishes are counted in local variables, which must outlive the rows and the
 * view that point to them.
 */
#include <gtest/gtest.h>

#include <QVariantMap>

#include "Kit/qt/TandrelOnboardingModel.h"
#include "Kit/qt/TandrelOnboardingShell.h"
#include "Kit/qt/TandrelOnboardingView.h"
#include "Kit/tests/QtTestApp.h"

namespace corvane {
namespace {

using State = TandrelOnboardingPermissionState;

// A null calls leaves the action empty, which gives a row with a caption but nothing to run.
// Otherwise the row keeps the pointer, so the counter must live longer than it.
TandrelOnboardingPermission viewPermission(const char* id, State state, bool caption, int* calls = nullptr) {
    TandrelOnboardingPermission p{
        id, std::string(id) + " title", "Why it is needed.", "bell", state, std::nullopt, {}};
    if (caption) p.actionTitle = "Allow";
    if (calls) p.action = [calls](TandrelOnboardingModel&) { ++*calls; };
    return p;
}

TandrelOnboardingContent viewContent() {
    return {"Corvane",
            "Mail that sorts itself.",
            {{"tray", "One inbox for every account."}},
            "What Corvane may ask for.",
            std::nullopt};
}

TEST(TandrelOnboardingView, ContinueIsPlainWhileRowsWaitOnThePermissionsPage) {
    test::qtApp();
    int calls = 0;
    struct Case {
        int page;
        std::vector<TandrelOnboardingPermission> rows;
        // False only when the permissions page, index 1, is showing and a row needs action. The
        // row's own button does not depend on the page: the second case, on page 0, has both true.
        bool continuePrimary;
        bool rowButton;
    } cases[] = {
        {1, {viewPermission("notify", State::notYet, true, &calls)}, false, true},
        {0, {viewPermission("notify", State::notYet, true, &calls)}, true, true},
        {1, {viewPermission("notify", State::granted, true, &calls)}, true, false},
        // Not yet, but nothing to press: no button, Continue leads.
        {1, {viewPermission("notify", State::notYet, false, &calls)}, true, false},
        {1, {viewPermission("notify", State::notYet, true)}, true, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The model is declared before the view that uses it, so it is destroyed after it.
        TandrelOnboardingModel model(cases[i].page, cases[i].rows);
        TandrelOnboardingView view(model, viewContent(), {});
        EXPECT_EQ(view.shell()->mainIsPrimary(), cases[i].continuePrimary) << i;
        EXPECT_EQ(view.rows()[0].toMap()["needsAction"].toBool(), cases[i].rowButton) << i;
    }

    // Granting the last waiting row makes Continue lead again; paging keeps model and shell together.
    TandrelOnboardingModel model(0, {viewPermission("notify", State::notYet, true, &calls)});
    TandrelOnboardingView view(model, viewContent(), {});
    // Moving the shell from page 0 to 1 has to move the model too, and the waiting row then makes
    // Continue plain.
    view.shell()->perform(QStringLiteral("next"));
    EXPECT_EQ(model.page(), 1);
    EXPECT_FALSE(view.shell()->mainIsPrimary());
    // The rows are replaced under the same view, so the shell's button must follow the model's
    // change without a rebuild.
    model.setPermissions({viewPermission("notify", State::granted, true, &calls)});
    EXPECT_TRUE(view.shell()->mainIsPrimary());
    model.setPage(2);
    EXPECT_EQ(view.shell()->page(), 2);
    EXPECT_EQ(view.shell()->mainTitle(), "Start Using Corvane");
}

TEST(TandrelOnboardingView, TextsRowsActionsAndFinish) {
    test::qtApp();
    int calls = 0;
    int finished = 0;
    // The second row is asked on first use and so does not need action, which leaves one pending
    // row out of two.
    TandrelOnboardingModel model(1, {viewPermission("notify", State::notYet, true, &calls),
                                     viewPermission("files", State::askedOnFirstUse, false)});
    auto content = viewContent();
    content.tip = "You can change this later.";
    TandrelOnboardingView view(model, content, [&] { ++finished; });

    EXPECT_EQ(view.welcomeTitle(), "Welcome to Corvane");
    EXPECT_EQ(view.highlights().size(), 1);
    EXPECT_TRUE(view.hasTip());
    EXPECT_EQ(view.pendingCount(), 1);
    auto rows = view.rows();
    ASSERT_EQ(rows.size(), 2);
    auto first = rows[0].toMap();
    EXPECT_EQ(first["stateLabel"].toString(), "Not yet");
    EXPECT_EQ(first["stateColor"].toString(), "warning");
    // The help text joins the caption and the row's title, "Allow" and "notify title".
    EXPECT_EQ(first["actionHelp"].toString(), "Allow for notify title");
    EXPECT_EQ(rows[1].toMap()["stateSymbol"].toString(), "clock");

    // Only a row that needs action acts; out-of-range rows do nothing.
    view.act(0);
    view.act(1);
    view.act(7);
    EXPECT_EQ(calls, 1);

    // Escape leaves from any page, as finishing does.
    view.shell()->pressKey(QStringLiteral("escape"));
    EXPECT_EQ(finished, 1);
    model.setPage(2);
    view.shell()->pressMain();
    EXPECT_EQ(finished, 2);
    // The same model with content that has no tip, to show that hasTip depends on the content.
    EXPECT_FALSE(TandrelOnboardingView(model, viewContent(), {}).hasTip());
}

}  // namespace
}  // namespace corvane
