// Damaged books keyed by user data (addresses, Message-IDs, message keys): what is logged about
// them names the file, the place and the kind of fault, and never a key or a value.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Accounts/BodyAccessLog.h"
#include "Accounts/FollowUpBook.h"
#include "Accounts/LocalJSONStore.h"
#include "Accounts/PileBook.h"
#include "Accounts/SnoozeBook.h"
#include "MessageList/MuteBook.h"
#include "MessageList/PinBook.h"
#include "MessageList/SnoozeStore.h"
#include "Organize/ProfileBook.h"
#include "Organize/ReplyDismissals.h"
#include "Organize/RuleBook.h"
#include "Platform/Logger.h"
#include "Support/tests/ScratchFolder.h"
#include "Triage/ScreenerBook.h"
#include "Triage/TabOverrides.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Every key below holds this, and so do the values that are user data.
constexpr std::string_view kSecret = "hunter2";

// Names the snooze file in the table and is also the account passed to that row's write, so the
// two must stay the same.
const Uuid kAccount = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

// Hides the book type behind one function signature, so that rows for different books fit in one
// table. The loaded result is thrown away, because the test looks only at what was logged.
template <class Book>
std::function<void(const fs::path&, const asio::any_io_executor&)> throughItsStore() {
    return [](const fs::path& file, const asio::any_io_executor& executor) {
        (void)LocalJSONStore<Book>(file, executor).loadChecked();
    };
}

// Each row writes a damaged file with the marker word in it, loads it and reads the captured log.
// Faults are located by the zero-based position of the entry: in decisions the first sender is
// valid and the second has an unknown case, so the log says decisions{1} in place of the address.
TEST(BookDecodeLog, ADamagedBookIsLoggedByFilePlaceAndFaultNeverByKeyOrValue) {
    struct Case {
        std::string file;  // below the support folder
        std::string contents;
        std::function<void(const fs::path&, const asio::any_io_executor&)> load;
        std::string logged;  // a part of the line; empty: nothing is logged at all
    };
    // Lets the BodyAccess row splice in a valid date as its first entry. The damaged second entry
    // is then reported as opened{1}, which shows that the position is really counted.
    const std::string date = R"("2025-01-01T00:00:00Z")";
    const std::vector<Case> cases{
        {"Screener.json",
         R"({"decidedAt":{},"decisions":{"a@hunter2.example":"allowed","b@hunter2.example":"maybe"},"known":[]})",
         throughItsStore<ScreenerBook>(), "Screener.json couldn't be decoded (decisions{1}: unknown case)"},
        {"Screener.json", R"({"decidedAt":{"x@hunter2.example":"hunter2"},"decisions":{},"known":[]})",
         throughItsStore<ScreenerBook>(), "(decidedAt{0}: expected an ISO 8601 date)"},
        {"TabCorrections.json", R"({"domains":{},"senders":{"boss@hunter2.example":"hunter2"}})",
         throughItsStore<TabOverrides>(), "TabCorrections.json couldn't be decoded (senders{0}: "},
        {"Piles.json", R"({"entries":{"<id@hunter2.example>":"hunter2"}})", throughItsStore<PileBook>(),
         "Piles.json couldn't be decoded (entries{0}: expected an object, found a string)"},
        {"FollowUps.json", R"({"items":{"<id@hunter2.example>":[1]}})", throughItsStore<FollowUpBook>(),
         "FollowUps.json couldn't be decoded (items{0}: expected an object, found an array)"},
        {"Pins.json", R"({"entries":{"<id@hunter2.example>":7}})", throughItsStore<PinBook>(),
         "Pins.json couldn't be decoded (entries{0}: expected an object, found a number)"},
        {"Mutes.json", R"({"entries":{"<id@hunter2.example>":true}})", throughItsStore<MuteBook>(),
         "Mutes.json couldn't be decoded (entries{0}: expected an object, found a boolean)"},
        {"BodyAccess.json", R"({"opened":{"ok":)" + date + R"(,"x\u001fINBOX-hunter2\u001f7":"hunter2"}})",
         throughItsStore<BodyAccessLog>(),
         "BodyAccess.json couldn't be decoded (opened{1}: expected an ISO 8601 date)"},
        {"ProfileBook.json", R"({"badges":{"hunter2-account":"hunter2"}})", throughItsStore<ProfileBook>(),
         "ProfileBook: dropped badges{0}: "},
        {"Rules.json", R"({"tabAssignments":{"<id@hunter2.example>":"hunter2"}})",
         throughItsStore<RuleBook>(), "Rules.json: left out tabAssignments entry 0"},
        // The dismissals read each member on its own and step over what doesn't read.
        {"ReplyDismissals.json", R"({"messages":{"<id@hunter2.example>":"hunter2"}})",
         throughItsStore<ReplyDismissals>(), ""},
        // A snooze file is set aside (and logged) when a save finds it undecodable.
        {"Snoozes/" + kAccount.string() + ".json",
         R"({"entries":{"<id@hunter2.example>":{"mailbox":"INBOX","messageID":"<id@hunter2.example>"}}})",
         [](const fs::path& file, const asio::any_io_executor& executor) {
             (void)SnoozeStore(file.parent_path(), executor).write(SnoozeBook{}, kAccount);
         },
         kAccount.string() + ".json couldn't be decoded (entries{0}.notified: missing required key)"},
    };

    // Only lends its executor and is never run, so the loads and the snooze write must do their
    // logging before they return.
    asio::io_context context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.contents);
        const testing::ScratchFolder support;
        const fs::path file = support.path() / c.file;
        // The snooze row's file lies in a subfolder, which an output stream doesn't create;
        // without this step the file would not be written and the row would test a missing file.
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the contents are written
        // out before the load reads them.
        std::ofstream(file) << c.contents;

        // A new capture for each row, opened just before the load, keeps one row's lines out of
        // the next row's checks.
        const Logger::Capture capture;
        c.load(file, context.get_executor());
        const auto lines = capture.lines();
        // Goes through every captured line, not just the expected one, since a second message
        // could give away a key too.
        for (const auto& line : lines)
            EXPECT_EQ(line.message.find(kSecret), std::string::npos) << line.message;
        // An empty expectation means silence, which a search for an empty part could not show.
        if (c.logged.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            EXPECT_TRUE(capture.contains(c.logged)) << (lines.empty() ? "nothing logged" : lines[0].message);
        }
    }
}

}  // namespace
}  // namespace corvane
