/*
 * Checks how an Info.plist dictionary and an optional explicit URL decide whether the updater can
 * run. A slug is turned into a feed address by feedURL, while resolve looks at the feed first and
 * the key second and yields either ready with the URL or disabled with a sentence. Whole results
 * are compared, so the wording of each reason is part of what is held fixed here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Kit/core/TandrelUpdateFeed.h"

using namespace corvane;

namespace {

// base64 of 32 bytes, and of 31 and 33.
const std::string key32 = "MDEyMzQ1Njc4OTAxMjM0NTY3ODkwMTIzNDU2Nzg5MDE=";
// All three texts are 44 characters long, so a check of the text's length could not tell them
// apart; the count of decoded bytes must.
const std::string key31 = "MDEyMzQ1Njc4OTAxMjM0NTY3ODkwMTIzNDU2Nzg5MA==";
const std::string key33 = "MDEyMzQ1Njc4OTAxMjM0NTY3ODkwMTIzNDU2Nzg5MDEy";

// Compared word for word with what resolve returns, so a change of wording there has to be made
// here too.
const char* noFeed = "No SUFeedURL in Info.plist and no feed URL passed to start(feedURL:).";
const char* noKey = "No SUPublicEDKey in Info.plist.";
const char* placeholder = "SUPublicEDKey is a placeholder or not a base64 ed25519 public key.";

}  // namespace

TEST(TandrelUpdateFeed, SlugsOfLowerCaseLettersDigitsAndInnerOrTrailingHyphensNameAFeedBelowTheBase) {
    const std::string base = TandrelUpdateFeed::defaultBaseURL();
    EXPECT_TRUE(base.starts_with("https://"));
    EXPECT_TRUE(base.ends_with("/updates/"));
    EXPECT_EQ(TandrelUpdateFeed::feedURL("corvane", base), base + "corvane/appcast.xml");
    EXPECT_EQ(TandrelUpdateFeed::feedURL("mail-2", base), base + "mail-2/appcast.xml");
    EXPECT_EQ(TandrelUpdateFeed::feedURL("mail-", base), base + "mail-/appcast.xml");
    // Every entry breaks the rule in its own way: a slash would add a path level, and the accented
    // letter lies outside a to z. A hyphen is refused in front though accepted at the end.
    for (const char* rejected : {"", "-mail", "Corvane", "cor_vane", "cor.vane", "corvané", "cor vane", "a/b"})
        EXPECT_EQ(TandrelUpdateFeed::feedURL(rejected, base), std::nullopt) << rejected;
}

TEST(TandrelUpdateFeed, ResolutionTakesTheFirstFailingStepsReason) {
    // A feed of std::nullopt leaves the choice to SUFeedURL; a given one wins even when it is
    // unusable, with no fall back to a valid SUFeedURL.
    struct Case {
        const char* name;
        BundleInfo::Dictionary info;
        std::optional<std::string> feed;
        UpdaterSetup expected;
    };
    const std::string https = "https://example.com/updates/corvane/appcast.xml";
    // With both missing, the feed's reason is the one given. A value of the wrong type counts as
    // absent for feed and key alike, but an empty key string counts as present and gets the
    // placeholder reason, whereas a blank feed counts as absent. Blanks around either value are
    // trimmed; a line break inside the key is not. The scheme is matched without regard to case,
    // and the URL comes back as it was written.
    const Case cases[] = {
        {"empty info, no URL", {}, std::nullopt, UpdaterSetup::disabled(noFeed)},
        {"empty info, explicit https URL", {}, https, UpdaterSetup::disabled(noKey)},
        {"explicit http URL wins over a valid SUFeedURL",
         {{"SUFeedURL", https}, {"SUPublicEDKey", key32}},
         "http://example.com/appcast.xml",
         UpdaterSetup::disabled("Feed URL must be https: http://example.com/appcast.xml")},
        {"SUFeedURL of blanks", {{"SUFeedURL", std::string(" \n\t ")}, {"SUPublicEDKey", key32}}, std::nullopt,
         UpdaterSetup::disabled(noFeed)},
        {"SUFeedURL not a string", {{"SUFeedURL", std::int64_t{7}}, {"SUPublicEDKey", key32}}, std::nullopt,
         UpdaterSetup::disabled(noFeed)},
        {"SUFeedURL trimmed", {{"SUFeedURL", " " + https + "\n"}, {"SUPublicEDKey", key32}}, std::nullopt,
         UpdaterSetup::ready(https)},
        {"upper-case scheme", {{"SUPublicEDKey", key32}}, "HTTPS://example.com/a.xml",
         UpdaterSetup::ready("HTTPS://example.com/a.xml")},
        {"no scheme", {{"SUPublicEDKey", key32}}, "example.com/a.xml",
         UpdaterSetup::disabled("Feed URL must be https: example.com/a.xml")},
        {"key not a string", {{"SUPublicEDKey", true}}, https, UpdaterSetup::disabled(noKey)},
        {"key of 31 bytes", {{"SUPublicEDKey", key31}}, https, UpdaterSetup::disabled(placeholder)},
        {"key of 33 bytes", {{"SUPublicEDKey", key33}}, https, UpdaterSetup::disabled(placeholder)},
        {"empty key", {{"SUPublicEDKey", std::string()}}, https, UpdaterSetup::disabled(placeholder)},
        {"unexpanded setting", {{"SUPublicEDKey", std::string("$(SU_PUBLIC_ED_KEY)")}}, https,
         UpdaterSetup::disabled(placeholder)},
        {"key over two lines", {{"SUPublicEDKey", key32.substr(0, 20) + "\n" + key32.substr(20)}}, https,
         UpdaterSetup::disabled(placeholder)},
        {"key without its fill", {{"SUPublicEDKey", key32.substr(0, key32.size() - 1)}}, https,
         UpdaterSetup::disabled(placeholder)},
        {"key with blanks around", {{"SUPublicEDKey", " " + key32 + "\n"}}, https, UpdaterSetup::ready(https)},
    };
    for (const auto& c : cases) EXPECT_EQ(TandrelUpdateFeed::resolve(c.info, c.feed), c.expected) << c.name;
}

TEST(TandrelUpdateFeed, SetUpsCompareByCaseAndPayload) {
    EXPECT_EQ(UpdaterSetup::disabled("x"), UpdaterSetup::disabled("x"));
    EXPECT_NE(UpdaterSetup::disabled("x"), UpdaterSetup::disabled("y"));
    EXPECT_EQ(UpdaterSetup::ready("https://a/x"), UpdaterSetup::ready("https://a/x"));
    EXPECT_NE(UpdaterSetup::ready("https://a/x"), UpdaterSetup::ready("https://a/y"));
    // The same payload on both sides shows that the case itself takes part in the comparison.
    EXPECT_NE(UpdaterSetup::ready("x"), UpdaterSetup::disabled("x"));
}
