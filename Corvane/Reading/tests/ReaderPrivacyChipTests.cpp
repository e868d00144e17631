/*
 * Checks how a privacy report is summed up in one chip with a title, a tone and detail lines, or
 * in no chip when the report is empty. Blocked pixels and cleaned links are counted together, so
 * one of each gives "2 trackers blocked", while a link mismatch outranks any count.
 */
#include <gtest/gtest.h>

#include "Reading/core/ReaderPrivacyChip.h"

namespace corvane {
namespace {

TEST(ReaderPrivacyChip, SaysWhatTheShieldFoundWithWarningsFirst) {
    const TrackerHit pixel{TrackerHit::Kind::pixel, "mailer.example.test"};
    const CleanedLink cleaned{{"utm_source"}, std::nullopt, "shop.example.test"};
    const LinkMismatch mismatch{"bank.test", "example.test"};
    const struct {
        const char* name;
        PrivacyReport report;
        std::optional<std::string> title;
        ReaderPrivacyChip::Tone tone;
    } table[] = {
        {"empty", {}, std::nullopt, ReaderPrivacyChip::Tone::success},
        {"one pixel", {{pixel}, {}, {}, {}, {}}, "1 tracker blocked", ReaderPrivacyChip::Tone::success},
        {"pixel and cleaned link", {{pixel}, {cleaned}, {}, {}, {}}, "2 trackers blocked", ReaderPrivacyChip::Tone::success},
        {"only tracked links", {{}, {}, {"click.example.test"}, {}, {}}, "Tracked links", ReaderPrivacyChip::Tone::soft},
        {"warning wins", {{pixel, pixel}, {}, {}, {mismatch}, {}}, "Check this sender", ReaderPrivacyChip::Tone::alert},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const auto chip = ReaderPrivacyChip::make(row.report);
        // Has to stop the test on a difference, because the title is dereferenced below once a
        // chip exists.
        ASSERT_EQ(chip.has_value(), row.title.has_value());
        // Without a chip there is nothing more to compare, so the tone in the "empty" row is never
        // read.
        if (!chip) continue;
        EXPECT_EQ(chip->title, *row.title);
        EXPECT_EQ(chip->tone, row.tone);
        EXPECT_EQ(chip->lines, row.report.lines());
    }
}

}  // namespace
}  // namespace corvane
