/*
 * Checks the settings navigator's search, selection, pane changes and timed highlight without real
 * waiting. The navigator gets its delays from a scheduler that queues work against a virtual time,
 * and that time moves only when a test calls advance(). The fixture gives each test a fresh pair
 * of the two. A test therefore changes the navigator, advances the time by an exact amount and
 * reads the state on either side of a deadline.
 */
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "Settings/core/SettingsNavigator.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// Delayed work in virtual time: advance() runs what falls due, in time order.
class NavigatorScheduler {
public:
    SettingsNavigator::Schedule schedule() {
        return [this](std::chrono::milliseconds delay, std::function<void()> work) {
            // The flag is shared by the queued job and the returned canceller, so cancelling works
            // after the job has moved within the vector and does nothing harmful once the job has
            // run.
            auto cancelled = std::make_shared<bool>(false);
            jobs_.push_back({now_ + delay, seq_++, std::move(work), cancelled});
            return [cancelled] { *cancelled = true; };
        };
    }
    // Work may queue more work, and whatever falls due inside the same span runs too. After a
    // reveal at 0, advance(2s) runs the lighting at 150 ms and then the fade that it queued for
    // 1150 ms.
    void advance(std::chrono::milliseconds by) {
        const auto until = now_ + by;
        for (;;) {
            auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const auto& a, const auto& b) {
                // Jobs due at the same moment run in the order they were queued, since min_element
                // alone would say nothing about that order.
                return a.due != b.due ? a.due < b.due : a.seq < b.seq;
            });
            if (next == jobs_.end() || next->due > until) break;
            // The job leaves the list before it runs: its work may call the scheduler, and a
            // push_back could then invalidate `next`.
            auto job = std::move(*next);
            jobs_.erase(next);
            // Set to the job's own due time, not to `until`, so that a delay requested by the work
            // counts from the moment it ran.
            now_ = job.due;
            if (!*job.cancelled) job.work();
        }
        now_ = until;
    }
    // Cancelled jobs stay in the list until they fall due, so its size would overstate what is
    // pending; only uncancelled ones count.
    std::size_t live() const {
        return std::count_if(jobs_.begin(), jobs_.end(), [](const auto& j) { return !*j.cancelled; });
    }

private:
    struct Job {
        std::chrono::milliseconds due;
        int seq;
        std::function<void()> work;
        std::shared_ptr<bool> cancelled;
    };
    std::chrono::milliseconds now_{0};
    int seq_ = 0;
    std::vector<Job> jobs_;
};

struct SettingsNavigatorTest : ::testing::Test {
    // Declared before the navigator, which is built from it and whose schedule function keeps its
    // address; it is therefore also destroyed later.
    NavigatorScheduler scheduler;
    SettingsNavigator navigator{scheduler.schedule()};
};

TEST_F(SettingsNavigatorTest, TitleMatchesRankAboveKeywordMatchesAndBlankQueriesAreNoSearch) {
    navigator.setQuery("dark");
    ASSERT_TRUE(navigator.isSearching());
    const auto results = navigator.searchResults();
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(results[0], SettingID::darkMail);
    EXPECT_NE(std::find(results.begin(), results.end(), SettingID::appearance), results.end());

    navigator.setQuery("  \t ");
    EXPECT_FALSE(navigator.isSearching());
    // Punctuation counts as a search that finds nothing, unlike blank text, which is no search at
    // all.
    navigator.setQuery("?!");
    EXPECT_TRUE(navigator.isSearching());
    EXPECT_TRUE(navigator.searchResults().empty());
}

TEST_F(SettingsNavigatorTest, RevealSwitchesAtOnceLightsAfterTheDelayAndFadesASecondLater) {
    navigator.reveal(SettingID::undoSend);
    EXPECT_EQ(navigator.pane(), SettingsPane::writing);
    EXPECT_EQ(navigator.highlight(), std::nullopt);
    // Both limits are tested from each side: dark at 149 ms and lit at 150, still lit 999 ms later
    // and dark at 1000.
    scheduler.advance(149ms);
    EXPECT_EQ(navigator.highlight(), std::nullopt);
    scheduler.advance(1ms);
    EXPECT_EQ(navigator.highlight(), SettingID::undoSend);
    scheduler.advance(999ms);
    EXPECT_EQ(navigator.highlight(), SettingID::undoSend);
    scheduler.advance(1ms);
    EXPECT_EQ(navigator.highlight(), std::nullopt);
    EXPECT_EQ(scheduler.live(), 0u);
}

TEST_F(SettingsNavigatorTest, TwoRevealsWithinTheDelayLightOnlyTheSecond) {
    int lit = 0;
    // Counts the change notices during which menuBar is lit, so even a brief flash between two
    // checks would be noticed.
    navigator.onChange([&] { lit += navigator.highlight() == SettingID::menuBar; });
    navigator.reveal(SettingID::menuBar);
    scheduler.advance(100ms);
    navigator.reveal(SettingID::darkMail);
    scheduler.advance(2s);
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(navigator.pane(), SettingsPane::reading);
    navigator.reveal(SettingID::menuBar);
    // Disappearing drops the pending highlight: two seconds later nothing has lit.
    navigator.disappear();
    scheduler.advance(2s);
    EXPECT_EQ(navigator.highlight(), std::nullopt);
}

TEST_F(SettingsNavigatorTest, ArrowsAndReturnWalkTheResultsWithoutWrapping) {
    navigator.setQuery("dark");
    const auto results = navigator.searchResults();
    ASSERT_GE(results.size(), 2u);
    struct Step {
        int move;  // 0: Return
        SettingID expected;
    };
    // From no selection Down takes the first and Up the last; the ends hold.
    navigator.moveSelection(-1);
    EXPECT_EQ(navigator.selectedResult(), results.back());
    navigator.moveSelection(+1);
    EXPECT_EQ(navigator.selectedResult(), results.back());
    // One step more than there are results. From the last, size - 1 steps reach the first and the
    // other two must leave the selection there.
    for (std::size_t i = 0; i < results.size() + 1; ++i) navigator.moveSelection(-1);
    EXPECT_EQ(navigator.selectedResult(), results.front());
    navigator.moveSelection(+1);
    EXPECT_EQ(navigator.selectedResult(), results[1]);
    EXPECT_EQ(navigator.pane(), SettingIDs::pane(results[1]));

    // Typing clears the selection but keeps the pane; Return then reveals the first result.
    const auto pane = navigator.pane();
    navigator.setQuery("dark m");
    EXPECT_EQ(navigator.selectedResult(), std::nullopt);
    EXPECT_EQ(navigator.pane(), pane);
    navigator.submitSearch();
    EXPECT_EQ(navigator.selectedResult(), SettingID::darkMail);

    // With no results, neither Return nor an arrow may select anything.
    navigator.setQuery("zzzz");
    navigator.submitSearch();
    navigator.moveSelection(1);
    EXPECT_EQ(navigator.selectedResult(), std::nullopt);
}

TEST_F(SettingsNavigatorTest, ARequestLeavesTheSearchAndGoesToItsPlace) {
    navigator.selectPane(SettingsPane::reading);
    navigator.setQuery("dark");
    navigator.consumeRequest(SettingsPane::shortcuts, SettingID::shortcutPreset);
    EXPECT_FALSE(navigator.isSearching());
    EXPECT_EQ(navigator.query(), "");
    EXPECT_EQ(navigator.pane(), SettingsPane::shortcuts);
    scheduler.advance(150ms);
    EXPECT_EQ(navigator.highlight(), SettingID::shortcutPreset);

    // A setting's own pane wins over the request's pane; without a setting the pane is taken.
    navigator.consumeRequest(SettingsPane::general, SettingID::spotlight);
    EXPECT_EQ(navigator.pane(), SettingsPane::privacy);
    navigator.consumeRequest(SettingsPane::ai, std::nullopt);
    EXPECT_EQ(navigator.pane(), SettingsPane::ai);
}

}  // namespace
}  // namespace corvane
