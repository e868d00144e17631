/*
 * Builds a small activity log and checks the rows the view makes of it: which entries pass each
 * filter, in what order, and with which symbol, detail line and undo state.
 */
#include <gtest/gtest.h>

#include "AIAccess/core/MCPActivityView.h"

namespace corvane {
namespace {

using Outcome = MCPActivityEntry::Outcome;
using Filter = MCPActivityView::Filter;

TEST(MCPActivityView, EachFilterShowsItsEntriesWithTheirSymbolDetailAndUndo) {
    const MCPUndoAction undo{MCPUndoAction::Draft{Uuid::random(), "<d@x>"}};
    // This is 9:00 UTC on 2 January 2025, the moment the fixed date text below spells out.
    const Date day = dateFromSecondsSince1970(1735808400);
    const auto entry = [&](std::string summary, Outcome outcome, std::optional<MCPUndoAction> action,
                           std::optional<std::string> trust, std::optional<MCPScope> scope) {
        return MCPActivityEntry::make(Uuid::random(), day, "Claude", "tool", summary, outcome, action,
                                      std::string("key"), trust, scope);
    };
    // Inserted oldest first; the view lists the latest insertion first, so "reverted" leads and
    // "read" comes last.
    MCPActivityLog log;
    log.insert(entry("read", Outcome::read, std::nullopt, "pathOnly", MCPScope::readMetadata));
    log.insert(entry("kill", Outcome::denied, std::nullopt, std::nullopt, std::nullopt));
    log.insert(entry("drafted", Outcome::done, undo, "unidentified", MCPScope::draft));
    log.insert(entry("reverted", Outcome::undone, undo, "signed", MCPScope::organize));
    // Ignores its argument, so the expected details don't depend on the machine's time zone or
    // locale.
    const auto date = [](Date) { return std::string("1/2/25, 9:00"); };

    const auto summaries = [&](Filter filter) {
        std::vector<std::string> out;
        for (const auto& row : MCPActivityView::rows(log, filter, date)) out.push_back(row.summary);
        return out;
    };
    // A refusal counts as a change here, while a plain read shows up under the filter for
    // everything.
    EXPECT_EQ(summaries(Filter::changes), (std::vector<std::string>{"reverted", "drafted", "kill"}));
    EXPECT_EQ(summaries(Filter::refusals), (std::vector<std::string>{"kill"}));
    EXPECT_EQ(summaries(Filter::all), (std::vector<std::string>{"reverted", "drafted", "kill", "read"}));

    const auto rows = MCPActivityView::rows(log, Filter::all, date);
    EXPECT_EQ(rows[0].symbol, "arrow.uturn.backward.circle");
    EXPECT_TRUE(rows[0].struck);
    // This entry still carries its undo action, but its outcome is already undone, so it can't be
    // undone again.
    EXPECT_FALSE(rows[0].canUndo);
    EXPECT_EQ(rows[0].detail, "Claude \u00B7 Archive, move and flag \u00B7 1/2/25, 9:00");
    EXPECT_TRUE(rows[1].canUndo);
    EXPECT_EQ(rows[1].detail, "Claude \u00B7 Write drafts \u00B7 unidentified \u00B7 1/2/25, 9:00");
    EXPECT_EQ(rows[2].symbol, "hand.raised");
    EXPECT_TRUE(rows[2].alarming);
    // Parts without a value leave no gap: no scope and no trust give just the client and the date.
    // "signed" adds no word either, while "pathOnly" reads as "unsigned".
    EXPECT_EQ(rows[2].detail, "Claude \u00B7 1/2/25, 9:00");
    EXPECT_EQ(rows[3].symbol, "eye");
    EXPECT_EQ(rows[3].detail, "Claude \u00B7 See senders and subjects \u00B7 unsigned \u00B7 1/2/25, 9:00");
    EXPECT_TRUE(MCPActivityView::rows(MCPActivityLog{}, Filter::all, date).empty());
}

}  // namespace
}  // namespace corvane
