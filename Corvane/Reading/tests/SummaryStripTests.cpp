/*
 * Checks what SummaryStrip makes of each summary state: whether a strip is drawn, its symbol and
 * chip, its note and the label shown while it is busy. A single table runs every state through the
 * same function and compares all parts of the result.
 */
#include <gtest/gtest.h>

#include "Reading/core/SummaryStrip.h"

namespace corvane {
namespace {

// What the strip draws for each state, and above all where it says the text went: a provider's
// text (or a conversation on its way to one) is never called "on-device".
TEST(SummaryStrip, NamesWhereTheSummaryWasMade) {
    const std::vector<std::string> lines = {"The launch moved to Friday.", "Ann books the room."};
    // The flag passed to done tells lines written by a model from key sentences picked out of the
    // text; the name after it goes into the chip, with "AI provider" where there is none. A
    // finished summary without lines is not drawn at all, even with a provider named.
    const struct {
        const char* name;
        std::optional<ThreadSummaryState> state;
        bool drawn;
        bool generating;
        std::string symbol;
        std::string chip;
        std::string note;
        std::string busy;
    } table[] = {
        {"no state", std::nullopt, false, false, "", "", "", ""},
        {"unavailable", ThreadSummaryState::unavailable(), false, false, "", "", "", ""},
        {"made without lines", ThreadSummaryState::done({}, true, "Claude"), false, false, "", "", "", ""},
        {"being made here", ThreadSummaryState::generating(), true, true, "lock", "on-device", "", "Summarising on this computer"},
        {"being made by a provider", ThreadSummaryState::generating("Claude"), true, true, "cpu", "Claude", "",
         "Summarising with Claude"},
        {"key sentences", ThreadSummaryState::done(lines, false), true, false, "lock", "on-device", "Key sentences", ""},
        {"a provider's lines", ThreadSummaryState::done(lines, true, "Local model · m"), true, false, "cpu",
         "Local model · m", "", ""},
        {"model lines without a name", ThreadSummaryState::done(lines, true), true, false, "cpu", "AI provider", "", ""},
    };
    for (const auto& c : table) {
        // The checks below carry no message of their own, so this adds the case's name to any
        // failure.
        SCOPED_TRACE(c.name);
        const auto strip = SummaryStrip::make(c.state);
        ASSERT_EQ(strip.has_value(), c.drawn);
        // The states that draw nothing end here, since there is no strip to read.
        if (!strip) continue;
        EXPECT_EQ(strip->generating, c.generating);
        EXPECT_EQ(strip->chipSymbol, c.symbol);
        EXPECT_EQ(strip->chipText, c.chip);
        EXPECT_EQ(strip->note, c.note);
        EXPECT_EQ(strip->busyLabel, c.busy);
        EXPECT_EQ(strip->lines, c.generating ? std::vector<std::string>() : lines);
    }
}

}  // namespace
}  // namespace corvane
