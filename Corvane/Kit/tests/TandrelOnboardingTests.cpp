/*
 * Covers onboarding from its plain rules up to its Qt objects. The pager holds page, count and
 * direction and decides what a key means; the motion rules turn the direction into an offset. The
 * shell offers both to the interface as buttons, keys and signals. The model holds the permission
 * rows and reads them again through a probe, which needs an application and its event loop, so its
 * tests start one first.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSignalSpy>

#include "Kit/core/TandrelOnboardingMotion.h"
#include "Kit/core/TandrelOnboardingPager.h"
#include "Kit/core/TandrelOnboardingPermission.h"
#include "Kit/qt/TandrelOnboardingModel.h"
#include "Kit/qt/TandrelOnboardingShell.h"
#include "Kit/tests/QtTestApp.h"

namespace corvane {
namespace {

using Pager = TandrelOnboardingPager;
using Key = Pager::Key;
using Action = Pager::Action;
using Direction = Pager::Direction;

TEST(TandrelOnboardingPager, CountsAndPagesAreClampedAndMovesStopAtTheEnds) {
    // A count below 1 becomes 1, and the page is then held between 0 and count - 1. Pager(0, 3)
    // therefore ends as one page at index 0, the same as Pager(1, 0).
    EXPECT_EQ(Pager(0, 3), Pager(1, 0));
    EXPECT_EQ(Pager(-2, 0).pageCount, 1);
    EXPECT_EQ(Pager(3, 9).page, 2);
    EXPECT_EQ(Pager(3, -4).page, 0);

    Pager pager(3, 2);
    pager.direction = Direction::backward;
    EXPECT_FALSE(pager.goForward());
    EXPECT_EQ(pager.direction, Direction::backward) << "a refused move keeps the direction";
    EXPECT_TRUE(pager.goBack());
    EXPECT_EQ(pager.page, 1);
    // Pages are indexed from 0 but numbered from 1, so page 1 of 3 gives the pair (2, 3).
    EXPECT_EQ(pager.pageNumber(), std::make_pair(2, 3));

    Pager from0(3, 0);
    // goTo clamps the target and returns the page it lands on: 10 becomes 2, a forward move from
    // 0, and -1 becomes 0, a backward one.
    EXPECT_EQ(from0.goTo(10), 2);
    EXPECT_EQ(from0.direction, Direction::forward);
    EXPECT_EQ(from0.goTo(-1), 0);
    EXPECT_EQ(from0.direction, Direction::backward);
    // The last move left the direction backward. Setting it forward first lets the next check show
    // that a move from 0 to 0 leaves it untouched.
    from0.direction = Direction::forward;
    EXPECT_EQ(from0.goTo(0), 0);
    EXPECT_EQ(from0.direction, Direction::forward) << "going nowhere keeps the direction";
}

TEST(TandrelOnboardingPager, KeysMeanWhatThePageAllows) {
    struct Case {
        int count, page;
        Key key;
        // The action expected when action is called with the key alone.
        Action plain;
    };
    const Case cases[] = {
        {3, 0, Key::leftArrow, Action::none}, {3, 1, Key::leftArrow, Action::back},   {3, 2, Key::leftArrow, Action::back},
        {3, 0, Key::rightArrow, Action::next}, {3, 1, Key::rightArrow, Action::next}, {3, 2, Key::rightArrow, Action::none},
        {3, 0, Key::returnKey, Action::next},  {3, 2, Key::returnKey, Action::finish}, {3, 1, Key::escape, Action::dismiss},
        {1, 0, Key::leftArrow, Action::none},  {1, 0, Key::rightArrow, Action::none}, {1, 0, Key::returnKey, Action::finish},
    };
    for (const auto& c : cases) {
        const Pager pager(c.count, c.page);
        EXPECT_EQ(pager.action(c.key), c.plain) << c.count << "/" << c.page << " key " << int(c.key);
        // With false as second argument only Return changes, to none; with true every key in the
        // table gives none. For page 0 of 3, Return gives next, then none, then none.
        const Action raw = c.key == Key::returnKey ? Action::none : c.plain;
        EXPECT_EQ(pager.action(c.key, false), raw);
        EXPECT_EQ(pager.action(c.key, true), Action::none);
    }
}

TEST(TandrelOnboardingMotion, PagesSlideInFromTheSideTheyComeFromUnlessMotionIsReduced) {
    // The sign follows the direction, so a page comes in from the side it lies on; reduced motion
    // makes the offset 0 whatever the direction.
    EXPECT_EQ(TandrelOnboardingMotion::insertionOffset(Direction::forward, false), 24);
    EXPECT_EQ(TandrelOnboardingMotion::insertionOffset(Direction::backward, false), -24);
    EXPECT_EQ(TandrelOnboardingMotion::insertionOffset(Direction::backward, true), 0);
    EXPECT_EQ(TandrelOnboardingMotion::pageAnimation(true), (TandrelOnboardingMotion::Animation{false, 0.15, 0, 0}));
    EXPECT_EQ(TandrelOnboardingMotion::pageAnimation(false), (TandrelOnboardingMotion::Animation{true, 0, 0.3, 0.85}));
}

TEST(TandrelOnboardingPermission, OnlyANotYetPermissionWithCaptionAndActionNeedsAction) {
    // Caption and action stay empty unless asked for, so each case below can take away one of the
    // three conditions for needsAction.
    auto permission = [](TandrelOnboardingPermissionState state, bool caption, bool action) {
        TandrelOnboardingPermission p{"notifications", "Notifications", "Banners for new mail.", "bell", state, {}, {}};
        if (caption) p.actionTitle = "Allow";
        if (action) p.action = [](TandrelOnboardingModel&) {};
        return p;
    };
    using State = TandrelOnboardingPermissionState;
    EXPECT_TRUE(permission(State::notYet, true, true).needsAction());
    EXPECT_FALSE(permission(State::notYet, true, false).needsAction());
    EXPECT_FALSE(permission(State::notYet, false, true).needsAction());
    EXPECT_FALSE(permission(State::granted, true, true).needsAction());
    EXPECT_FALSE(permission(State::askedOnFirstUse, true, true).needsAction());
    EXPECT_EQ(look(State::granted).label, "Granted");
    EXPECT_EQ(look(State::notYet).colorRole, "warning");
    EXPECT_EQ(look(State::askedOnFirstUse).symbol, "clock");
}

TEST(TandrelOnboardingShell, OnePageOnlyFinishesAndItsArrowsDoNothing) {
    TandrelOnboardingShell shell(1, "Start Using Corvane");
    QSignalSpy finished(&shell, &TandrelOnboardingShell::finished);
    EXPECT_FALSE(shell.backShown());
    EXPECT_EQ(shell.mainTitle(), QStringLiteral("Start Using Corvane"));
    EXPECT_TRUE(shell.mainIsPrimary());
    EXPECT_FALSE(shell.leftArrowEnabled());
    EXPECT_FALSE(shell.rightArrowEnabled());
    shell.pressMain();
    shell.pressKey("escape");
    // The main button and Escape each emit finished once. Nothing has called setHandlesDismiss
    // here, so Escape falls back to finishing.
    EXPECT_EQ(finished.count(), 2) << "Escape finishes when nothing else handles it";
}

TEST(TandrelOnboardingShell, KeysAndButtonsPageWithTheDirectionSetBeforeThePageChanges) {
    TandrelOnboardingShell shell(3, "Start Using Corvane");
    // This setting applies to the pages before the last; further down, the main button on the last
    // page is primary in spite of it.
    shell.setContinueIsPrimary(false);
    EXPECT_FALSE(shell.mainIsPrimary());
    EXPECT_EQ(shell.pageLabel(), QStringLiteral("Page 1 of 3"));
    shell.pressKey("left");
    EXPECT_EQ(shell.page(), 0);

    double offsetWhenPageChanged = 0;
    // The slot reads the offset while pageChanged is being emitted, as a binding would. If the
    // direction were set after the page, the step back would still read 24 instead of -24.
    QObject::connect(&shell, &TandrelOnboardingShell::pageChanged, [&] { offsetWhenPageChanged = shell.insertionOffset(); });
    shell.pressKey("right");
    EXPECT_EQ(shell.page(), 1);
    EXPECT_EQ(offsetWhenPageChanged, 24);
    shell.perform("back");
    EXPECT_EQ(shell.page(), 0);
    EXPECT_EQ(offsetWhenPageChanged, -24);
    // The last move went backward, so the offset would be -24 without reduced motion.
    shell.setReduceMotion(true);
    EXPECT_EQ(shell.insertionOffset(), 0);
    EXPECT_FALSE(shell.pageAnimation().value("spring").toBool());

    QSignalSpy finished(&shell, &TandrelOnboardingShell::finished);
    shell.setPage(5);
    EXPECT_EQ(shell.page(), 2) << "a page past the end shows the last";
    EXPECT_EQ(shell.mainTitle(), QStringLiteral("Start Using Corvane"));
    EXPECT_TRUE(shell.mainIsPrimary()) << "the finishing button always is";
    EXPECT_FALSE(shell.rightArrowEnabled());
    shell.pressMain();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(shell.page(), 2);
}

TEST(TandrelOnboardingShell, EscapeDismissesWhereTheCallerHandlesIt) {
    TandrelOnboardingShell shell(3, "Done");
    // Once the caller has said that it handles dismissal, Escape emits dismissed in place of
    // finished.
    shell.setHandlesDismiss(true);
    QSignalSpy finished(&shell, &TandrelOnboardingShell::finished);
    QSignalSpy dismissed(&shell, &TandrelOnboardingShell::dismissed);
    shell.pressKey("escape");
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(finished.count(), 0);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

TEST(TandrelOnboardingModel, TheProbeFillsTheRowsAtOnceAndAgainOnActivationOrAScheduledRefresh) {
    test::qtApp();
    int probes = 0;
    auto state = TandrelOnboardingPermissionState::notYet;
    // The probe captures state by reference, so changing the local variable is what the next
    // refresh finds. The row's action only schedules a refresh, as a permission request would do
    // on its way back.
    TandrelOnboardingModel model([&] {
        ++probes;
        return std::vector<TandrelOnboardingPermission>{
            {"notifications", "Notifications", "Banners.", "bell", state, "Allow", [](TandrelOnboardingModel& m) {
                 m.scheduleRefresh();
             }}};
    });
    EXPECT_EQ(probes, 1);
    ASSERT_EQ(model.permissions().size(), 1u);
    EXPECT_EQ(model.pendingCount(), 1);

    // Attached after construction, so the first probe is not counted. The scheduled refresh and
    // the activation give the two changes expected at the end, although the state is the same in
    // both.
    QSignalSpy changes(&model, &TandrelOnboardingModel::permissionsChanged);
    state = TandrelOnboardingPermissionState::granted;
    model.permissions()[0].action(model);
    EXPECT_EQ(probes, 1) << "a scheduled refresh waits for the loop";
    ASSERT_TRUE(test::runUntil([&] { return probes == 2; }));
    EXPECT_EQ(model.pendingCount(), 0);
    // Coming back to the app (the desktop's activation, as Qt announces it).
    Q_EMIT static_cast<QGuiApplication*>(QCoreApplication::instance())->applicationStateChanged(Qt::ApplicationActive);
    // The third probe ran inside the emission, without a turn of the event loop, unlike the
    // scheduled one.
    EXPECT_EQ(probes, 3);
    EXPECT_EQ(changes.count(), 2);
}

TEST(TandrelOnboardingModel, AFixedModelClampsItsPageAndIgnoresActivation) {
    test::qtApp();
    // Onboarding has three pages, so 7 is held to index 2 and -1 to index 0.
    EXPECT_EQ(TandrelOnboardingModel(7, {}).page(), 2);
    EXPECT_EQ(TandrelOnboardingModel(-1, {}).page(), 0);
    TandrelOnboardingModel fixed(1, {});
    QSignalSpy changes(&fixed, &TandrelOnboardingModel::permissionsChanged);
    // A model built from a list of rows has no probe to ask, so neither refresh nor activation
    // emits a change.
    fixed.refresh();
    Q_EMIT static_cast<QGuiApplication*>(QCoreApplication::instance())->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(changes.count(), 0);
}

}  // namespace
}  // namespace corvane
