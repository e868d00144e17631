/*
 * Checks how small JSON files are loaded, stamped with a version and written without losing what
 * the user had. A load ends as missing, loaded, recovered or unreadable. Undecodable contents are
 * moved aside under a dated name, while contents that are only partly readable, or from a newer
 * version, stay in place and are copied. Two tiny types with their own codecs stand for an object
 * file and a list file. The fixture gives each test a fresh folder, and a fixed time makes the
 * backup names predictable.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "Accounts/PersistedFile.h"
#include "Support/Json.h"
#include "Support/tests/AsUnprivilegedUser.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

// A small object-shaped book.
struct Shelf {
    std::vector<std::string> names;
    friend bool operator==(const Shelf&, const Shelf&) = default;
};

// A list-shaped file whose entries are read one by one.
struct Item {
    std::string name;
    friend bool operator==(const Item&, const Item&) = default;
};

}  // namespace

// The unnamed namespace is closed above because a template can only be specialised in a namespace
// that encloses it.
template <>
struct JsonCodec<Shelf> {
    static void write(const JsonWriter& out, const Shelf& value) { out.object().set("names", value.names); }
    static JsonResult<Shelf> read(const JsonReader& in) {
        JsonObjectReader object(in);
        Shelf shelf;
        // A missing or mistyped "names" is remembered by the object reader, and result() then
        // returns the error in place of the half-filled shelf.
        object.required("names", shelf.names);
        return object.result(std::move(shelf));
    }
};

template <>
struct JsonCodec<Item> {
    static void write(const JsonWriter& out, const Item& value) { out.object().set("name", value.name); }
    static JsonResult<Item> read(const JsonReader& in) {
        JsonObjectReader object(in);
        Item item;
        object.required("name", item.name);
        return object.result(std::move(item));
    }
};

namespace PersistedFile {
// Switches lists of Item to reading entry by entry, so one bad entry doesn't fail the rest. It has
// to be declared before the first load of such a list instantiates the decoder.
template <>
struct TolerantJsonCodec<std::vector<Item>> {
    static DecodeResult<std::vector<Item>> read(const JsonReader& in) { return readEntries<Item>(in); }
};
}  // namespace PersistedFile

namespace {

using testing::entries;
using testing::readText;
using testing::writeText;
namespace fs = std::filesystem;

// Appears in backup names as 20250304-050607. Since all loads share this second, backups that are
// left in place collide, and the tests use that.
const Date kNow = *iso8601::parse("2025-03-04T05:06:07Z");
constexpr const char* kDamaged = "The file is damaged or in an unknown format.";
constexpr const char* kNewer = "It was written by a newer version of Corvane.";

// Loads with 1 as the current version, so a file marked 2 counts as newer throughout these tests.
template <class T>
PersistedFile::Load<T> loadAt(const fs::path& file) {
    return PersistedFile::load<T>(file, PersistedFile::Decoder<T>{}, 1, kNow);
}

class PersistedFileTest : public ::testing::Test {
protected:
    testing::ScratchFolder folder_;
    // Must stay below folder_: members are initialised in the order of declaration, and this path
    // is built from the folder.
    fs::path file_ = folder_ / "Pins.json";
};

TEST_F(PersistedFileTest, MissingFileAndUnopenableItemAreLeftAlone) {
    const auto missing = loadAt<Shelf>(file_);
    EXPECT_TRUE(missing.isMissing());
    EXPECT_FALSE(missing.problem());
    // Loading a missing file is not a problem and leaves nothing behind, neither an empty file nor
    // a backup.
    EXPECT_TRUE(entries(folder_.path()).empty());

    fs::create_directory(file_);  // something that exists but cannot be read as a file
    const auto unreadable = loadAt<Shelf>(file_);
    ASSERT_TRUE(unreadable.isUnreadable());
    // No backup is named because no contents were read, and the item keeps its place and name.
    EXPECT_EQ(unreadable.problem(), (PersistedFile::Load<Shelf>::Problem{std::nullopt, "The file couldn't be opened."}));
    EXPECT_EQ(entries(folder_.path()), std::set<std::string>{"Pins.json"});
    EXPECT_TRUE(fs::is_directory(file_));
}

TEST_F(PersistedFileTest, UndecodableFilesAreMovedAsideWithTheirBytes) {
    struct Case {
        const char* contents;
        const char* reason;
    };
    // An empty file is damaged, not missing. In the last case the names are absent, so decoding
    // fails; version 2 changes only the reason shown, while the backup is still named "corrupt".
    const Case cases[] = {
        {"", kDamaged},
        {"{\"names\":[1,2]}", kDamaged},
        {"[1,", kDamaged},
        {"{\"schemaVersion\":\"2\",\"other\":1}", kDamaged},  // a text version counts as none
        {"{\"schemaVersion\":2,\"other\":1}", kNewer},          // newer and undecodable: "corrupt" all the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        writeText(file_, c.contents);
        const auto outcome = loadAt<Shelf>(file_);
        ASSERT_TRUE(outcome.isUnreadable());
        const auto problem = outcome.problem();
        ASSERT_TRUE(problem && problem->backup);
        EXPECT_EQ(problem->text, c.reason);
        EXPECT_EQ(problem->backup->filename(), "Pins.corrupt-20250304-050607.json");
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_EQ(readText(*problem->backup), c.contents);
        // The next round uses the same second, so a backup left here would push its name to "-2"
        // and fail the check above.
        fs::remove(*problem->backup);
    }
}

TEST_F(PersistedFileTest, VersionsDecideBetweenLoadedAndNewer) {
    writeText(file_, R"({"schemaVersion":"1","names":["a"]})");  // a text version reads as absent
    EXPECT_TRUE(loadAt<Shelf>(file_).isLoaded());
    writeText(file_, R"({"schemaVersion":1,"names":["a"]})");
    EXPECT_EQ(loadAt<Shelf>(file_).value(), Shelf{{"a"}});
    writeText(file_, R"(["top","level"])");  // arrays carry no version
    EXPECT_EQ(loadAt<std::vector<std::string>>(file_).value(), (std::vector<std::string>{"top", "level"}));

    // Version 2 is above 1 but the names still decode, so the value is usable and the outcome is
    // recovered. The copy keeps whatever the newer version wrote that this code doesn't know.
    const std::string newer = R"({"schemaVersion":2,"names":["b"]})";
    writeText(file_, newer);
    const auto outcome = loadAt<Shelf>(file_);
    ASSERT_TRUE(outcome.isRecovered());
    EXPECT_EQ(outcome.value(), Shelf{{"b"}});
    const auto problem = outcome.problem();
    ASSERT_TRUE(problem && problem->backup);
    EXPECT_EQ(problem->text, kNewer);
    EXPECT_EQ(problem->backup->filename(), "Pins.newer-20250304-050607.json");
    EXPECT_EQ(readText(file_), newer);  // the file itself is untouched
    EXPECT_EQ(readText(*problem->backup), newer);
}

TEST_F(PersistedFileTest, PartlyReadableListsKeepWhatCanBeRead) {
    struct Case {
        const char* contents;
        std::vector<Item> readable;
        const char* note;
    };
    // The first list has one bad entry of three, since "nom" is not "name". The second has three
    // of four: two numbers and an object without a name. The note changes from singular to plural
    // accordingly.
    const Case cases[] = {
        {R"([{"name":"a"},{"nom":"b"},{"name":"c"}])", {{"a"}, {"c"}}, "One entry couldn't be read."},
        {R"([{"name":"a"},1,2,{"x":0}])", {{"a"}}, "3 entries couldn't be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        const fs::path file = folder_ / "outbox.json";
        writeText(file, c.contents);
        const auto outcome = loadAt<std::vector<Item>>(file);
        ASSERT_TRUE(outcome.isRecovered());
        EXPECT_EQ(outcome.value(), c.readable);
        const auto problem = outcome.problem();
        ASSERT_TRUE(problem && problem->backup);
        EXPECT_EQ(problem->text, c.note);
        EXPECT_EQ(readText(file), c.contents);  // kept in place, copied aside
        EXPECT_EQ(readText(*problem->backup), c.contents);
        // Only the start is compared, because the first round's backup is kept and the second
        // round's name carries an extra number.
        EXPECT_TRUE(problem->backup->filename().string().starts_with("outbox.corrupt-20250304-050607"));
    }
    // Two partial loads in the same second: the second copy takes the "-2" name.
    EXPECT_TRUE(fs::exists(folder_ / "outbox.corrupt-20250304-050607-2.json"));

    // Nothing readable is an ordinary failure; an empty list is a complete one.
    writeText(folder_ / "none.json", "[1,2]");
    // With two entries and none readable there is nothing to recover, so this is not an empty
    // list. "[]" has no failed entry and loads in full.
    EXPECT_TRUE(loadAt<std::vector<Item>>(folder_ / "none.json").isUnreadable());
    writeText(folder_ / "empty.json", "[]");
    EXPECT_TRUE(loadAt<std::vector<Item>>(folder_ / "empty.json").isLoaded());
}

TEST_F(PersistedFileTest, BackupNamesAreStampedInUtcAndNeverReused) {
    // The kind and the stamp go before the last extension only, so "a.b.txt" keeps "a.b" together.
    // A name without an extension gets ".json".
    EXPECT_EQ(PersistedFile::backupURL(file_, "corrupt", kNow), folder_ / "Pins.corrupt-20250304-050607.json");
    EXPECT_EQ(PersistedFile::backupURL(folder_ / "data", "unread", kNow), folder_ / "data.unread-20250304-050607.json");
    EXPECT_EQ(PersistedFile::backupURL(folder_ / "a.b.txt", "newer", kNow), folder_ / "a.b.newer-20250304-050607.txt");

    writeText(folder_ / "Pins.corrupt-20250304-050607.json", "x");
    fs::create_directory(folder_ / "Pins.corrupt-20250304-050607-2.json");  // a folder counts too
    // The plain name and "-2" are both taken, so the search goes on to "-3".
    EXPECT_EQ(PersistedFile::backupURL(file_, "corrupt", kNow), folder_ / "Pins.corrupt-20250304-050607-3.json");

    // A load never overwrites an earlier backup.
    writeText(file_, "garbage");
    const auto outcome = loadAt<Shelf>(file_);
    ASSERT_TRUE(outcome.problem() && outcome.problem()->backup);
    EXPECT_EQ(outcome.problem()->backup->filename(), "Pins.corrupt-20250304-050607-3.json");
    EXPECT_EQ(readText(folder_ / "Pins.corrupt-20250304-050607.json"), "x");
}

TEST_F(PersistedFileTest, FailedCopyAndMoveLeaveNoBackup) {
    // Permissions do not bind root: the loads run as nobody, owner of a folder it cannot write.
    // What each load found comes back as "<outcome> <backup or -> <text>".
    const auto loadInLockedFolder = [&] {
        // Ownership is handed over on each call, before the mode is narrowed. Mode 0500 still lets
        // the owner list and open files but not create or rename them, which makes both the copy
        // and the move fail. Full access comes back afterwards so that the next write and the
        // clean-up work.
        testing::handToUnprivilegedUser(folder_.path());
        ::chmod(folder_.path().c_str(), 0500);
        // The outcome is flattened to text because only a string is handed back from the
        // unprivileged run; if none arrives, "no report" fails the comparison.
        const auto found = testing::asUnprivilegedUser([&] {
            const auto outcome = loadAt<Shelf>(file_);
            const auto problem = outcome.problem();
            return std::string(outcome.isRecovered() ? "recovered" : outcome.isUnreadable() ? "unreadable" : "other") +
                   (problem && problem->backup ? " backup " : " - ") + (problem ? problem->text : "");
        });
        ::chmod(folder_.path().c_str(), 0700);
        return found.value_or("no report");
    };

    writeText(file_, R"({"schemaVersion":2,"names":["b"]})");
    // A failed copy doesn't cost the caller the decoded value: the outcome is still recovered,
    // only without a backup.
    EXPECT_EQ(loadInLockedFolder(), std::string("recovered - ") + kNewer);

    writeText(file_, "garbage");
    EXPECT_EQ(loadInLockedFolder(), std::string("unreadable - ") + kDamaged);
    // When the move fails the damaged file stays where it was with its bytes intact, and no
    // partial backup lies beside it.
    EXPECT_EQ(readText(file_), "garbage");
    EXPECT_EQ(entries(folder_.path()), std::set<std::string>{"Pins.json"});
}

TEST(PersistedFileStamp, VersionGoesFirstUnlessAnIntegerIsThere) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The stamp is inserted into the text right after the opening brace, so spacing and key order
    // survive, and a comma follows only if the object has members. An integer version already
    // there is kept, even 7. A text version doesn't count, so the integer goes in front of it.
    // Arrays, plain numbers and empty text come back unchanged.
    const Case cases[] = {
        {"{}", R"({"schemaVersion":1})"},
        {"{ \n }", "{\"schemaVersion\":1 \n }"},
        {R"({"a":1})", R"({"schemaVersion":1,"a":1})"},
        {"  \n{\"a\":1}", "  \n{\"schemaVersion\":1,\"a\":1}"},
        {R"({"b":2,"schemaVersion":7})", R"({"b":2,"schemaVersion":7})"},
        {R"({"schemaVersion":"7"})", R"({"schemaVersion":1,"schemaVersion":"7"})"},
        {"[1,2]", "[1,2]"},
        {"42", "42"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PersistedFile::stampVersion(c.in, 1), c.out) << c.in;

    // Only a whole number counts as a version. Null, 1.5, a list and text that isn't JSON all give
    // no version, not an error.
    EXPECT_EQ(PersistedFile::version(R"({"schemaVersion":3})"), 3);
    EXPECT_EQ(PersistedFile::version(R"({"schemaVersion":null})"), std::nullopt);
    EXPECT_EQ(PersistedFile::version(R"({"schemaVersion":1.5})"), std::nullopt);
    EXPECT_EQ(PersistedFile::version("[1]"), std::nullopt);
    EXPECT_EQ(PersistedFile::version("not json"), std::nullopt);
}

TEST(PersistedFileEncode, StampsTheEncodedValue) {
    // Escaped slashes show that the caller's options reach the encoder before the stamp is added.
    const JsonOptions options{.escapeSlashes = true};
    EXPECT_EQ(PersistedFile::encode(Shelf{{"a/b"}}, options, 1), R"({"schemaVersion":1,"names":["a\/b"]})");
    EXPECT_EQ(PersistedFile::encode(std::vector<std::string>{"x"}, options, 1), R"(["x"])");
    EXPECT_EQ(PersistedFile::encode(std::map<std::string, int>{}, options, 1), R"({"schemaVersion":1})");
    // The map brings its own integer version, so 9 stays, in its sorted place after "a", and the 1
    // passed in is not used.
    EXPECT_EQ(PersistedFile::encode(std::map<std::string, int>{{"schemaVersion", 9}, {"a", 1}}, options, 1),
              R"({"a":1,"schemaVersion":9})");
}

TEST_F(PersistedFileTest, WritesOwnerOnly) {
    // Neither folder exists yet, so the write has to create both levels, each closed to other
    // users.
    const fs::path file = folder_ / "new" / "deeper" / "Book.json";
    ASSERT_TRUE(PersistedFile::write("{}", file));
    EXPECT_EQ(testing::modeOf(file), 0600u);
    EXPECT_EQ(testing::modeOf(file.parent_path()), 0700u);
    EXPECT_EQ(testing::modeOf(file.parent_path().parent_path()), 0700u);
    EXPECT_EQ(readText(file), "{}");

    // A regular file stands where a folder is needed, so the folder can't be made and the write
    // reports false.
    writeText(folder_ / "blocker", "");
    EXPECT_FALSE(PersistedFile::write("{}", folder_ / "blocker" / "Book.json"));
}

}  // namespace
}  // namespace corvane
