/*
 * Tests the update path from its parts upwards: the order of versions, the parsing of a feed, the
 * signature of an archive, and then a whole check over HTTPS against a local server. There find()
 * fetches the feed and yields the item above the running version, or none, and download() takes
 * that item, verifies its bytes and puts them into the downloads folder. A failure comes back as a
 * sentence in the result, and those sentences are compared literally.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Kit/core/Appcast.h"
#include "Kit/core/ArchiveSignature.h"
#include "Kit/core/UpdateCheck.h"
#include "Kit/core/UpdateVersion.h"
#include "Platform/CurlHTTPClient.h"
#include "Support/Base64Strict.h"
#include "Support/tests/RunToEnd.h"
#include "Kit/tests/UpdateFeedFixture.h"
#include "https/TokenEndpointServer.h"

using namespace corvane;
using corvane::testing::TokenEndpointServer;

namespace {

using test::SigningKey;
using test::appcast;
using test::publish;

std::string item(const std::string& version, const std::string& url, const std::string& signature,
                 std::size_t length, const std::string& shortVersion = "") {
    return test::appcastItem(version, url, signature, length, shortVersion);
}

// Needed under another name because the Appcast test calls its variable appcast, which hides the
// function of that name even inside the variable's own initialiser.
std::string feed(const std::string& items) { return appcast(items); }

}  // namespace

TEST(UpdateVersion, NumbersCompareAsNumbersMissingPartsAsZeroAndPreReleasesBelowTheRelease) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // As text, 1.10 would sort below 1.9 and b10 below b2; as numbers 10 is above both 9 and 2.
    // Leading zeros do not count, so 001.2 equals 1.2.
    const Case cases[] = {
        {"1.10", "1.9", 1},    {"1.2", "1.2.0", 0},   {"1.2.1", "1.2", 1},       {"0.1.0", "0.1.0", 0},
        {"2", "10", -1},       {"1.0beta1", "1.0", -1}, {"1.0b2", "1.0b10", -1}, {"1.0", "1.0.1", -1},
        {"001.2", "1.2", 0},   {"1.0-rc1", "1.0-rc2", -1},
    };
    for (const auto& c : cases) {
        const int order = UpdateVersion::compare(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since its sign is what matters and not its size. The
        // reverse comparison then has to give the opposite sign, which sorting and the choice of
        // the newest item depend on.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
        const int reverse = UpdateVersion::compare(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.order) << c.b << " vs " << c.a;
    }
}

TEST(Appcast, ItemsWithoutArchiveVersionOrSignatureAreSkippedAndOnlyAHigherVersionIsOffered) {
    // The highest usable version stands between two lower ones, so taking the first or the last
    // item would fail. Of five items three remain: the one without an enclosure and the one with
    // an empty signature drop out, and 9.0 would win if it were kept.
    const auto appcast = Appcast::parse(feed(item("0.1.0", "https://x/a.tar.gz", "c2ln", 3) +
                                             item("0.3.0", "https://x/c.tar.gz", "c2ln", 5, "0.3") +
                                             "<item><title>no enclosure</title></item>" +
                                             item("9.0", "https://x/unsigned.tar.gz", "", 1) +
                                             item("0.2.0", "https://x/b.tar.gz", "c2ln", 4)));
    ASSERT_TRUE(appcast);
    ASSERT_EQ(appcast->items.size(), 3u);
    const auto* newest = appcast->newestAbove("0.1.0");
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->version, "0.3.0");
    // The short version is for display; comparing uses the full 0.3.0.
    EXPECT_EQ(newest->displayVersion, "0.3");
    EXPECT_EQ(newest->length, 5u);
    EXPECT_EQ(appcast->newestAbove("0.3.0"), nullptr);
    EXPECT_EQ(appcast->newestAbove("1.0"), nullptr) << "never a downgrade";
    // XML that breaks off gives no feed at all, which differs from a feed without items.
    EXPECT_FALSE(Appcast::parse("<rss><channel>"));
}

TEST(ArchiveSignature, OnlyTheSignatureOfTheExactBytesUnderTheKeyPasses) {
    const SigningKey key;
    const SigningKey other;
    const std::string archive = "archive bytes";
    const std::string signature = key.signBase64(archive);
    EXPECT_TRUE(ArchiveSignature::verify(key.publicKey(), signature, archive));
    // One byte more is enough to fail, as is a right signature under another key or another key's
    // signature under this one.
    EXPECT_FALSE(ArchiveSignature::verify(key.publicKey(), signature, archive + "!"));
    EXPECT_FALSE(ArchiveSignature::verify(other.publicKey(), signature, archive));
    EXPECT_FALSE(ArchiveSignature::verify(key.publicKey(), other.signBase64(archive), archive));
    // Malformed input is an ordinary false, not an exception: first text that is not base64, then
    // a key one byte short.
    EXPECT_FALSE(ArchiveSignature::verify(key.publicKey(), "not base64!", archive));
    EXPECT_FALSE(ArchiveSignature::verify(key.publicKey().substr(1), signature, archive));
}

// Uses separate clients for feed and archive, each with its own options, and both are given the
// local server's certificate authority file.
class UpdateCheckOverHTTPS : public ::testing::Test {
protected:
    void SetUp() override {
        downloads_ = std::filesystem::temp_directory_path() /
                     ("corvane-update-test-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run may have left but does not create the folder, so a test can
        // see what a download puts there.
        std::filesystem::remove_all(downloads_);
    }
    void TearDown() override { std::filesystem::remove_all(downloads_); }

    // The default version 0.1.0 is below those published here, so a test that needs a current
    // build passes its own.
    UpdateCheck check(const std::string& feedURL, const std::string& version = "0.1.0") {
        return UpdateCheck(feeds_, archives_, {feedURL, key_.publicKey(), version, downloads_});
    }

    SigningKey key_;
    CurlHTTPClient feeds_{UpdateCheck::feedClientOptions(TokenEndpointServer::shared().caFile())};
    CurlHTTPClient archives_{UpdateCheck::archiveClientOptions(TokenEndpointServer::shared().caFile())};
    std::filesystem::path downloads_;
};

TEST_F(UpdateCheckOverHTTPS, ASignedHigherVersionIsSavedToDownloadsUnderAFreeName) {
    const std::string archive = "the 0.2 archive";
    const std::string archiveURL = publish("corvane-0.2.tar.gz", archive);
    const std::string feedURL =
        publish("good.xml", feed(item("0.2.0", archiveURL, key_.signBase64(archive), archive.size(), "0.2")));
    auto update = check(feedURL);

    auto found = corvane::testing::run(update.find());
    ASSERT_TRUE(found) << found.error();
    // Two levels: the outer result says whether the check worked, the inner one whether there is
    // an update.
    ASSERT_TRUE(*found);
    EXPECT_EQ((*found)->displayVersion, "0.2");
    std::filesystem::create_directories(downloads_);
    // Takes the archive's name before the download, which then has to pick another one. The number
    // goes in front of the whole .tar.gz ending, giving corvane-0.2-2.tar.gz.
    std::ofstream(downloads_ / "corvane-0.2.tar.gz") << "something already there";

    auto saved = corvane::testing::run(update.download(**found));
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(*saved, downloads_ / "corvane-0.2-2.tar.gz");
    std::ifstream in(*saved);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), archive);
    // The file placed above and the saved archive make two; a leftover temporary file would be a
    // third.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(downloads_), {}), 2) << "no temporary file left";

    auto current = corvane::testing::run(check(feedURL, "0.2.0").find());
    ASSERT_TRUE(current);
    EXPECT_FALSE(*current) << "the same version is no update";
}

TEST_F(UpdateCheckOverHTTPS, AnArchiveWhoseBytesDoNotMatchItsSignatureIsNeverSaved) {
    const std::string archive = "the 0.3 archive";
    // Differs in its last letter and has the same length, so the length given in the feed matches
    // and the signature alone can reject it.
    const std::string tampered = "the 0.3 archivE";
    const std::string archiveURL = publish("tampered.tar.gz", tampered);
    const std::string feedURL =
        publish("tampered.xml", feed(item("0.3.0", archiveURL, key_.signBase64(archive), tampered.size())));
    auto update = check(feedURL);
    auto found = corvane::testing::run(update.find());
    // The check itself succeeds because the feed is well formed; the mismatch cannot show until
    // the archive's bytes are there.
    ASSERT_TRUE(found && *found);
    auto saved = corvane::testing::run(update.download(**found));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "The downloaded update is not signed by Tandrel; it was discarded.");
    EXPECT_FALSE(std::filesystem::exists(downloads_ / "tampered.tar.gz"));
    // Whether a refused download leaves the folder behind is left open, but a folder that exists
    // must be empty.
    if (std::filesystem::exists(downloads_)) {
        EXPECT_TRUE(std::filesystem::is_empty(downloads_));
    }
}

TEST_F(UpdateCheckOverHTTPS, FeedsThatAreMissingUnreadableOrTooLargeFailWithASentence) {
    EXPECT_EQ(corvane::testing::run(check(TokenEndpointServer::shared().url("/published/none.xml")).find()).error(),
              "The update feed answered with status 404.");
    EXPECT_EQ(corvane::testing::run(check(publish("broken.xml", "<rss><channel>")).find()).error(),
              "The update feed could not be read.");
    // One byte over the limit. Blanks are no readable feed either, so getting the size message
    // shows that the limit is applied before parsing.
    const std::string hugeURL = publish("huge.xml", std::string(UpdateCheck::maxFeedBytes + 1, ' '));
    EXPECT_EQ(corvane::testing::run(check(hugeURL).find()).error(),
              "The update server sent more than an update may hold.");
}

TEST(UpdateCheck, ArchiveNamesKeepOnlySafeCharactersOfTheLastSegment) {
    // Fills in the two fields these cases vary, the URL and the display version.
    auto named = [](const std::string& url, const std::string& version = "1.2") {
        Appcast::Item item;
        item.url = url;
        item.displayVersion = version;
        return UpdateCheck::archiveFileName(item);
    };
    EXPECT_EQ(named("https://x/dl/Corvane-1.2.tar.gz?sig=1"), "Corvane-1.2.tar.gz");
    // The escapes are not decoded, so no slash appears. Dropping the percent signs leaves
    // ..2F..2Fbashrc, and the leading dots go as well, as they do for .hidden.
    EXPECT_EQ(named("https://x/dl/..%2F..%2Fbashrc"), "2F..2Fbashrc");
    EXPECT_EQ(named("https://x/dl/.hidden"), "hidden");
    // With nothing after the last slash the name is built from the display version, whose blank is
    // dropped.
    EXPECT_EQ(named("https://x/dl/", "1.2 beta"), "Corvane-1.2beta.update");
}
