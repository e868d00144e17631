/*
 * Checks how a privacy report turns its lists into the lines a reader sees. The summary helper
 * folds repeated names into counts, and lines uses such summaries for trackers, parameters,
 * redirectors and click trackers before it adds mismatches and the sender's warning. The raw names
 * of the enums are checked in both directions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Trust/PrivacyReport.h"

using namespace corvane;

namespace {

TEST(PrivacyReportTest, SummarisesRepeatsAndCutsAfterSix) {
    const std::vector<std::string> none;
    EXPECT_EQ(PrivacyReport::summary(none), "");
    // Names keep the order in which they first appear, and a count is added only from two upwards.
    const std::vector<std::string> repeats = {"a.com", "b.com", "a.com", "a.com"};
    EXPECT_EQ(PrivacyReport::summary(repeats), "a.com \u00D73, b.com");
    const std::vector<std::string> six = {"1", "2", "3", "4", "5", "6"};
    EXPECT_EQ(PrivacyReport::summary(six), "1, 2, 3, 4, 5, 6");
    // Seven different names are one too many, so the last gives way to an ellipsis. The final "1"
    // comes after the cut-off and is still counted, so counting has to finish before cutting.
    const std::vector<std::string> seven = {"1", "2", "3", "4", "5", "6", "7", "1"};
    EXPECT_EQ(PrivacyReport::summary(seven), "1 \u00D72, 2, 3, 4, 5, 6, \u2026");
}

TEST(PrivacyReportTest, WritesOneLinePerKind) {
    PrivacyReport report;
    EXPECT_TRUE(report.isEmpty());
    EXPECT_TRUE(report.lines().empty());

    // Both kinds of hit share one line and one count: mailer.com has two pixels and one known
    // tracker, which makes three.
    report.trackers = {{TrackerHit::Kind::pixel, "mailer.com"},
                       {TrackerHit::Kind::knownTracker, "mailer.com"},
                       {TrackerHit::Kind::pixel, "mailer.com"},
                       {TrackerHit::Kind::pixel, "unknown"}};
    // A link can be stripped, unwrapped or both. The third is both, so it counts in each of the
    // two lines, and each line says 2 although there are three links.
    report.cleanedLinks = {{{"utm_source", "utm_medium"}, std::nullopt, "shop.com"},
                           {{}, "redirect.com", "news.com"},
                           {{"utm_source"}, "redirect.com", "shop.com"}};
    report.trackedLinkHosts = {"clicks.com"};
    // Six mismatches go in and five come out: bank5.com has no line.
    for (int i = 0; i < 6; ++i)
        report.mismatches.push_back({"bank" + std::to_string(i) + ".com", "evil.com"});
    report.lookalike =
        LookalikeWarning{LookalikeWarning::Reason::brandInUnrelatedDomain, "paypal.evil.com", std::nullopt};

    const std::vector<std::string> expected = {
        "Removed 4 tracking pixels: mailer.com \u00D73, unknown",
        "Stripped tracking parameters from 2 links: utm_source \u00D72, utm_medium",
        "Unwrapped 2 redirect links (redirect.com \u00D72)",
        "1 link goes through a click tracker (clicks.com); the destination is hidden, so they can't be "
        "cleaned",
        "A link that says bank0.com actually goes to evil.com",
        "A link that says bank1.com actually goes to evil.com",
        "A link that says bank2.com actually goes to evil.com",
        "A link that says bank3.com actually goes to evil.com",
        "A link that says bank4.com actually goes to evil.com",
        "paypal.evil.com contains \u201C\u201D but doesn't belong to it.",
    };
    EXPECT_EQ(report.lines(), expected);
    // Four trackers and three cleaned links. The third link counts once here, although it appears
    // in two lines; tracked links, mismatches and the sender's warning add nothing.
    EXPECT_EQ(report.blockedCount(), 7u);
    EXPECT_TRUE(report.hasWarnings());

    PrivacyReport single;
    single.trackers = {{TrackerHit::Kind::pixel, "a.com"}};
    single.cleanedLinks = {{{}, "r.com", "b.com"}};
    // One of each takes the singular, and a kind with nothing to report gets no line.
    EXPECT_EQ(single.lines(), (std::vector<std::string>{"Removed 1 tracking pixel: a.com",
                                                        "Unwrapped 1 redirect link (r.com)"}));

    PrivacyReport tracked;
    // Tracked links alone make a report worth showing, but they are neither a warning nor
    // something blocked. The number of links counts repeats, so one host twice is "2 links".
    tracked.trackedLinkHosts = {"t.com", "t.com"};
    EXPECT_FALSE(tracked.isEmpty());
    EXPECT_FALSE(tracked.hasWarnings());
    EXPECT_EQ(tracked.blockedCount(), 0u);
    EXPECT_EQ(tracked.lines().front(),
              "2 links go through a click tracker (t.com \u00D72); the destination is hidden, so they can't "
              "be cleaned");
}

TEST(PrivacyReportTest, WarningSentencesAndRawValues) {
    using Reason = LookalikeWarning::Reason;
    // The outer parentheses are needed: the preprocessor would otherwise split the braced list at
    // its commas into extra macro arguments.
    EXPECT_EQ((LookalikeWarning{Reason::imitatesDomain, "paypa1.com", "paypal.com"}.message()),
              "The sender's domain paypa1.com looks like paypal.com, but it isn't.");
    EXPECT_EQ((LookalikeWarning{Reason::imitatesDomain, "x.com", std::nullopt}.message()),
              "The sender's domain x.com looks like a domain you know, but it isn't.");
    EXPECT_EQ((LookalikeWarning{Reason::displayNameMismatch, "evil.com", std::nullopt}.message()),
              "The sender's name mentions another address, but the mail comes from evil.com.");
    EXPECT_EQ((LookalikeWarning{Reason::brandInUnrelatedDomain, "apple.evil.com", "apple.com"}.message()),
              "apple.evil.com contains \u201Capple.com\u201D but doesn't belong to it.");
    EXPECT_EQ(
        (LookalikeWarning{Reason::internationalCharacters, "xn--bcher-kva.com", std::nullopt}.message()),
        "xn--bcher-kva.com uses international characters that can imitate other letters.");

    // Each reason must survive the way to its raw name and back. The lookup is case-sensitive, so
    // "imitatesdomain" below finds nothing.
    for (const Reason reason : {Reason::imitatesDomain, Reason::displayNameMismatch,
                                Reason::brandInUnrelatedDomain, Reason::internationalCharacters})
        EXPECT_EQ(LookalikeWarning::reasonFromRawValue(LookalikeWarning::rawValue(reason)), reason);
    EXPECT_EQ(LookalikeWarning::reasonFromRawValue("imitatesdomain"), std::nullopt);
    EXPECT_EQ(TrackerHit::kindFromRawValue("knownTracker"), TrackerHit::Kind::knownTracker);
    EXPECT_EQ(TrackerHit::rawValue(TrackerHit::Kind::pixel), "pixel");
}

}  // namespace
