/*
 * Saves and reloads the pin and mute books through LocalJSONStore and holds them to their exact
 * form on disk. Each test gets its own scratch folder with one store per book. The tests go from
 * the written text, through what decoding accepts or refuses, to a damaged file, which must
 * survive as a dated backup once a new book is saved over it.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <regex>
#include <string>

#include "Accounts/LocalJSONStore.h"
#include "MessageList/MuteBook.h"
#include "MessageList/PinBook.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::readText;
using testing::writeText;

const Uuid kAccount = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const Date kMorning = *iso8601::parse("2025-03-03T09:00:00Z");

MessageSummary withID(std::string messageID) {
    MessageSummary m;
    m.subject = "New";
    m.messageID = std::move(messageID);
    return m;
}

class BookFiles : public ::testing::Test {
protected:
    // The dated copies the store set aside for `name`.
    std::vector<fs::path> backupsOf(const std::string& base) {
        std::vector<fs::path> found;
        // Matches names such as Pins.word-20250303-090000.json, with a further -2 or the like
        // allowed after the time. The base goes into the pattern unescaped, so it must not contain
        // regex metacharacters.
        const std::regex pattern(base + "\\.[a-z]+-\\d{8}-\\d{6}(-\\d+)?\\.json");
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            if (std::regex_match(entry.path().filename().string(), pattern)) found.push_back(entry.path());
        return found;
    }

    // The order of these members matters: both stores are built from the folder and the context,
    // so those two must be declared first, and they are then destroyed last.
    testing::ScratchFolder folder_;
    asio::io_context context_;
    LocalJSONStore<PinBook> pins_{folder_ / "Pins.json", context_.get_executor()};
    LocalJSONStore<MuteBook> mutes_{folder_ / "Mutes.json", context_.get_executor()};
};

TEST_F(BookFiles, BooksAreWrittenInTheirFileForm) {
    // named() chooses the folder itself, so just the file name is compared and nothing is saved
    // through these stores.
    EXPECT_EQ(LocalJSONStore<PinBook>::named(PinBook::bookName, context_.get_executor()).fileURL().filename(), "Pins.json");
    EXPECT_EQ(LocalJSONStore<MuteBook>::named(MuteBook::bookName, context_.get_executor()).fileURL().filename(),
              "Mutes.json");

    const PinBook pinBook(std::vector<PinEntry>{PinEntry("<a/1@x>", kAccount, "Lunch", kMorning),
                                                PinEntry("<b@x>", std::nullopt, "Plans", kMorning)});
    ASSERT_TRUE(pins_.save(pinBook));
    // The text is compared byte for byte: members stand in alphabetical order, a slash is written
    // as \/, and a pin without an account leaves accountID out instead of writing null.
    EXPECT_EQ(readText(pins_.fileURL()),
              R"({"entries":{"<a\/1@x>":{"accountID":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","messageID":"<a\/1@x>",)"
              R"("pinned":"2025-03-03T09:00:00Z","subject":"Lunch"},"<b@x>":{"messageID":"<b@x>",)"
              R"("pinned":"2025-03-03T09:00:00Z","subject":"Plans"}},"schemaVersion":1})");
    EXPECT_EQ(pins_.load(), pinBook);

    // The ids are handed over as b, a and written as a, b, so the order in which they were given
    // doesn't change the file.
    const MuteBook muteBook({MuteEntry("<a@x>", "Lunch", kMorning, {"<b@x>", "<a@x>"})});
    ASSERT_TRUE(mutes_.save(muteBook));
    EXPECT_EQ(readText(mutes_.fileURL()),
              R"({"entries":{"<a@x>":{"id":"<a@x>","messageIDs":["<a@x>","<b@x>"],)"
              R"("muted":"2025-03-03T09:00:00Z","subject":"Lunch"}},"schemaVersion":1})");
    EXPECT_EQ(mutes_.load(), muteBook) << "the index is rebuilt on reading";
}

TEST_F(BookFiles, ReadingIsLenientOnlyWhereTheFormAllows) {
    const struct {
        const char* name;
        std::string json;
        std::optional<PinBook> expected;
    } pinCases[] = {
        {"no version, no entries", "{}", PinBook{}},
        {"no account, null account, extra members",
         R"({"schemaVersion":1,"extra":true,"entries":{"KEY":{"messageID":"<a@x>","subject":"S",)"
         R"("pinned":"2025-03-03T09:00:00Z","accountID":null,"colour":3}}})",
         [] {
             // A pin keeps the member name it was filed under, here KEY, even when that differs
             // from its messageID.
             PinBook book;
             book.entries.emplace("KEY", PinEntry("<a@x>", std::nullopt, "S", kMorning));
             return book;
         }()},
        {"a pin without subject", R"({"entries":{"k":{"messageID":"<a@x>","pinned":"2025-03-03T09:00:00Z"}}})",
         std::nullopt},
        {"a pin with a bad account", R"({"entries":{"k":{"messageID":"k","subject":"S","pinned":"2025-03-03T09:00:00Z",)"
                                     R"("accountID":"nope"}}})",
         std::nullopt},
    };
    for (const auto& c : pinCases) {
        const auto decoded = decodeJson<PinBook>(c.json);
        // A failed decode becomes nullopt, so refused files and accepted books go through the same
        // comparison.
        EXPECT_EQ(decoded ? std::optional<PinBook>(*decoded) : std::nullopt, c.expected) << c.name;
    }

    // Mutes come back under their own ids, whatever their member names, with the index rebuilt.
    const auto mutes = decodeJson<MuteBook>(
        R"({"entries":{"x":{"id":"<a@x>","messageIDs":["<a@x>","<b@x>","<a@x>"],"muted":"2025-03-03T09:00:00Z",)"
        R"("subject":"A"}}})");
    ASSERT_TRUE(mutes);
    EXPECT_EQ(mutes->schemaVersion(), 1);
    // The entry moves from member name x to its own id <a@x>, and the repeated <a@x> among its
    // messages counts once.
    EXPECT_EQ(*mutes, MuteBook({MuteEntry("<a@x>", "A", kMorning, {"<a@x>", "<b@x>"})}));
    // The lookup goes through the rebuilt index and ignores case: <B@x> finds the mute that lists
    // <b@x>.
    EXPECT_EQ(mutes->muteID(withID("<B@x>")), "<a@x>");

    // One bad entry makes the whole book fail to decode: first a missing subject, then a number
    // among the message ids. An array in place of the entries object fails as well.
    EXPECT_FALSE(decodeJson<MuteBook>(R"({"entries":{"x":{"id":"x","messageIDs":[],"muted":"2025-03-03T09:00:00Z"}}})"));
    EXPECT_FALSE(decodeJson<MuteBook>(R"({"entries":{"x":{"id":"x","messageIDs":[1],"muted":"2025-03-03T09:00:00Z",)"
                                      R"("subject":"S"}}})"));
    EXPECT_FALSE(decodeJson<MuteBook>(R"({"entries":[]})"));
}

// The user's pins and mutes outlive a damaged file: it is set aside under a dated name before
// anything is written in its place.
TEST_F(BookFiles, ADamagedBookIsSetAsideBeforeTheNextSave) {
    // Two kinds of damage: the pins are valid JSON with a pin that lacks required members, while
    // the mutes break off in the middle of an object. Both must load as unreadable.
    const std::string damagedPins = R"({"schemaVersion":1,"entries":{"k":{"messageID":"<a@x>"}}})";
    const std::string damagedMutes = R"({"schemaVersion":1,"entries":{"x":{"id":"x"  )";
    writeText(pins_.fileURL(), damagedPins);
    writeText(mutes_.fileURL(), damagedMutes);

    const auto loadedPins = pins_.loadChecked();
    const auto loadedMutes = mutes_.loadChecked();
    EXPECT_TRUE(loadedPins.isUnreadable());
    EXPECT_TRUE(loadedMutes.isUnreadable());

    PinBook pins;
    ASSERT_TRUE(pins.pin(MessageThread{{withID("<n@x>")}}, kAccount, kMorning));
    ASSERT_TRUE(pins_.save(pins));
    // Even an empty book must not replace the damaged file before that has been set aside.
    ASSERT_TRUE(mutes_.save(MuteBook{}));

    const auto pinBackups = backupsOf("Pins");
    const auto muteBackups = backupsOf("Mutes");
    // These counts are asserted, not just expected, because the first element is read below.
    ASSERT_EQ(pinBackups.size(), 1u);
    ASSERT_EQ(muteBackups.size(), 1u);
    EXPECT_EQ(readText(pinBackups[0]), damagedPins);
    EXPECT_EQ(readText(muteBackups[0]), damagedMutes);
    EXPECT_EQ(pins_.load(), pins);
}

}  // namespace
}  // namespace corvane
