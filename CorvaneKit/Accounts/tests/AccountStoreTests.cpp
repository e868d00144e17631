/*
 * Runs the account store against real files in a scratch folder: where the accounts file lives,
 * how it is laid out and protected, and what happens when it can't be decoded. Load gives an empty
 * list for a damaged file, and save then refuses to replace it. loadChecked moves the damaged
 * contents to a backup, after which saving works again. The tests damage a properly saved file by
 * replacing text in it, so they depend on the exact JSON that save writes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/AccountStore.h"
#include "Platform/Logger.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

using testing::readText;
using testing::writeText;
namespace fs = std::filesystem;
using testing::ScopedEnv;

// Fixed, because the backup's file name is made from it.
const Date kNow = *iso8601::parse("2025-03-04T05:06:07Z");

// The preset id "a/b" contains a slash so that a test can see how slashes are escaped in the file.
MailAccount account(const char* id, const char* email) {
    return MailAccount(*Uuid::parse(id), email, "Ann", email, ServerSettings{"imap.example.com", 993, ConnectionSecurity::tls},
                       ServerSettings{"smtp.example.com", 587, ConnectionSecurity::startTLS}, false,
                       std::string("a/b"));
}

const MailAccount kAnn = account("E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "ann@example.com");
const MailAccount kBob = account("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9", "bob@example.com");

// The members are initialised in the order declared, and each one needs the one before it. The
// support folder isn't created here, which lets tests check who creates it.
class AccountStoreTest : public ::testing::Test {
protected:
    testing::ScratchFolder folder_;
    fs::path support_ = folder_ / "Corvane";
    AccountStore store_{support_};
};

TEST(AccountStoreDirectory, FollowsTheDataHomeAndCreatesNothing) {
    {
        const ScopedEnv data("XDG_DATA_HOME", "/nonexistent/data");
        EXPECT_EQ(AccountStore::defaultDirectory(), fs::path("/nonexistent/data/Corvane"));
        EXPECT_EQ(AccountStore::defaultDirectory(), AccountStore::defaultDirectory());
        // Asking for the directory must not create it or its parents.
        EXPECT_FALSE(fs::exists("/nonexistent"));
    }
    const ScopedEnv home("HOME", "/nonexistent/home");
    for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>("relative")}) {
        const ScopedEnv data("XDG_DATA_HOME", value);  // unset or not absolute: the default
        EXPECT_EQ(AccountStore::defaultDirectory(), fs::path("/nonexistent/home/.local/share/Corvane"));
    }
    EXPECT_EQ(AccountStore(fs::path("/x")).fileURL(), fs::path("/x/accounts.json"));
}

TEST_F(AccountStoreTest, LoadsAllOrNothing) {
    // No file yet counts as no accounts, and the attempt to load leaves the folder uncreated.
    EXPECT_TRUE(store_.load().empty());
    EXPECT_FALSE(fs::exists(support_));

    fs::create_directory(support_);
    writeText(store_.fileURL(), "[]");
    EXPECT_TRUE(store_.load().empty());

    ASSERT_TRUE(store_.save({kAnn, kBob}));
    EXPECT_EQ(store_.load(), (std::vector<MailAccount>{kAnn, kBob}));

    std::string text = *readText(store_.fileURL());
    // rfind reaches the last "username", which belongs to the second record. The text stays valid
    // JSON, so what fails is the missing key, and Ann's intact record is dropped along with Bob's.
    text.replace(text.rfind("\"username\""), 10, "\"userName\"");  // the second record loses a required key
    writeText(store_.fileURL(), text);
    EXPECT_TRUE(store_.load().empty());
}

TEST_F(AccountStoreTest, SavesPrettySortedAndInAnOwnerOnlyFolder) {
    ASSERT_TRUE(store_.save({}));
    EXPECT_EQ(readText(store_.fileURL()), "[]");
    EXPECT_EQ(testing::modeOf(support_), 0700u);

    ::chmod(support_.c_str(), 0755);
    // The folder now exists with mode 0755, so this save must tighten it to 0700; setting the mode
    // only on creation would not be enough.
    ASSERT_TRUE(store_.save({kAnn}));
    EXPECT_EQ(testing::modeOf(support_), 0700u);
    const std::string text = *readText(store_.fileURL());
    EXPECT_TRUE(text.starts_with("[\n  {\n    \"email\": \"ann@example.com\",\n")) << text;
    // The slash in the preset id is written as a backslash and a slash.
    EXPECT_NE(text.find("\"presetID\": \"a\\/b\""), std::string::npos) << text;
    EXPECT_LT(text.find("\"imap\""), text.find("\"smtp\""));
    EXPECT_EQ(text.find("schemaVersion"), std::string::npos);

    // A folder that cannot be created: the error comes back and nothing is written.
    writeText(folder_ / "plain", "");
    // "plain" is a regular file, so no folder can be made beneath it.
    EXPECT_FALSE(AccountStore(folder_ / "plain" / "Corvane").save({kAnn}));
    EXPECT_EQ(readText(folder_ / "plain"), "");
}

TEST_F(AccountStoreTest, AFileThatFailedToLoadIsNeverSavedOver) {
    ASSERT_TRUE(store_.save({kAnn, kBob}));
    std::string damaged = *readText(store_.fileURL());
    // Only the letter case of one value changes, so the file is still valid JSON but holds an
    // unknown security kind.
    damaged.replace(damaged.find("\"tls\""), 5, "\"TLS\"");  // one record no longer decodes
    writeText(store_.fileURL(), damaged);

    EXPECT_TRUE(store_.load().empty());
    // The empty list from the failed load must not lead to a save that wipes out both accounts.
    const auto refused = store_.save({kBob});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().description, "accounts.json couldn't be read, so it isn't overwritten.");
    EXPECT_EQ(readText(store_.fileURL()), damaged);

    // Set aside by the tolerant load, the accounts stay in the backup and saving goes ahead.
    const auto outcome = store_.loadChecked(kNow);
    ASSERT_TRUE(outcome.isUnreadable());
    ASSERT_TRUE(outcome.problem()->backup);
    // The stamp is kNow in UTC: 2025-03-04T05:06:07Z becomes 20250304-050607.
    EXPECT_EQ(outcome.problem()->backup->filename(), "accounts.corrupt-20250304-050607.json");
    EXPECT_EQ(readText(*outcome.problem()->backup), damaged);
    ASSERT_TRUE(store_.save({kBob}));
    EXPECT_EQ(store_.load(), std::vector<MailAccount>{kBob});
    EXPECT_TRUE(store_.loadChecked(kNow).isLoaded());
}

// What an account file holds (addresses, names, whatever was typed into a field) never reaches
// the log or the user's text when it fails to decode: only the file, the place and the kind.
TEST_F(AccountStoreTest, DecodeFailuresNeverLogTheFileContents) {
    const std::string secret = "hunter2-Sekr1t";
    ASSERT_TRUE(store_.save({kAnn}));
    const std::string good = *readText(store_.fileURL());
    struct Case {
        const char* field;  // its text is replaced by the secret
        std::string logged;
    };
    // The first two cases remain valid JSON and fail on a value, so the log names its path. The
    // third puts a bare word where the port number was, which breaks the syntax, so the log gives
    // a byte position.
    const Case cases[] = {
        {"\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\"", "([0].id: expected a UUID)"},
        {"\"tls\"", "([0].imap.security: unknown case)"},
        {"993", "(not valid JSON: syntax error at byte "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Each round starts from the good text, so one case's damage doesn't carry over into the
        // next.
        std::string damaged = good;
        const std::size_t at = damaged.find(c.field);
        ASSERT_NE(at, std::string::npos);
        // A quoted field gets the secret in quotes and the number gets it bare, which decides the
        // kind of failure.
        damaged.replace(at, std::string_view(c.field).size(),
                        c.field[0] == '"' ? "\"" + secret + "\"" : secret);
        writeText(store_.fileURL(), damaged);

        // Created before the load so that its message is caught, and anew in each round, so that
        // the single line expected belongs to this load.
        const Logger::Capture capture;
        const auto outcome = store_.loadChecked(kNow);
        ASSERT_TRUE(outcome.isUnreadable());
        EXPECT_EQ(outcome.problem()->text.find(secret), std::string::npos);
        const auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 1u);
        // Searches for just the beginning of the secret, so a message that quoted a shortened
        // piece of it would fail too.
        EXPECT_FALSE(capture.contains("hunter2")) << lines[0].message;
        EXPECT_TRUE(lines[0].message.starts_with("accounts.json couldn't be decoded ")) << lines[0].message;
        EXPECT_NE(lines[0].message.find(c.logged), std::string::npos) << lines[0].message;
        ASSERT_TRUE(outcome.problem()->backup);
        // Each round passes the same kNow, which would lead to the same backup name, so the file
        // is removed to leave that name free.
        fs::remove(*outcome.problem()->backup);
    }
}

}  // namespace
}  // namespace corvane
