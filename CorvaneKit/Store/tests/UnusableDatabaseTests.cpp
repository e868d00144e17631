/*
 * Checks how a database is moved out of the way under a name that carries the time in seconds,
 * together with its "-wal" and "-shm" companions. The files hold short plain texts instead of real
 * databases, so each one can be recognised by its contents after the move. The clock is a fixed
 * value passed in, which makes the expected names exact.
 */
#include "Store/UnusableDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Store/tests/StoreTestSupport.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// 2025-03-04T05:06:07.250Z.
const Date kNow = Date{} + std::chrono::milliseconds(1'741'064'767'250);

// Nothing means the file could not be opened, which keeps a missing file apart from an empty one.
std::optional<std::string> contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A database with its log and index, each file saying which generation it belongs to.
void makeDatabase(const fs::path& database, const std::string& generation) {
    // The empty suffix is the database itself; generation "first" gives the texts "first",
    // "first-wal" and "first-shm".
    for (const char* suffix : {"", "-wal", "-shm"})
        testing::writeFile(database.native() + suffix, generation + suffix);
}

TEST(UnusableDatabase, ASecondSetAsideInTheSameSecondKeepsTheFirstCopy) {
    testing::TempFolder folder;
    const fs::path database = folder / "messages.sqlite";
    // The name has whole seconds: 1741064767250 milliseconds become 1741064767.
    const std::string first = (folder / "messages.sqlite.unusable-1741064767").native();
    const std::string second = first + "-2";

    makeDatabase(database, "first");
    EXPECT_EQ(UnusableDatabase::setAside(database, kNow), fs::path(first));
    makeDatabase(database, "second");
    // Half a second later is 1741064767.750, still the same second, so the plain name is taken and
    // "-2" follows.
    EXPECT_EQ(UnusableDatabase::setAside(database, kNow + std::chrono::milliseconds(500)), fs::path(second));

    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_EQ(contents(first + suffix), std::string("first") + suffix);
        EXPECT_EQ(contents(second + suffix), std::string("second") + suffix);
        // The files are moved, not copied, so the old place is free for a new database.
        EXPECT_FALSE(fs::exists(database.native() + suffix)) << suffix;
    }
}

TEST(UnusableDatabase, ANameWhoseCompanionIsTakenIsPassedOver) {
    testing::TempFolder folder;
    const fs::path database = folder / "messages.sqlite";
    const std::string taken = (folder / "messages.sqlite.unusable-1741064767").native();
    // Only the log's name is occupied; the main name is free, so looking at that alone would miss
    // the clash.
    testing::writeFile(taken + "-wal", "a log kept from before");

    makeDatabase(database, "now");
    EXPECT_EQ(UnusableDatabase::setAside(database, kNow), fs::path(taken + "-2"));
    EXPECT_EQ(contents(taken + "-wal"), "a log kept from before");
    // All three files go to "-2" together, and none is left under the taken name, where it would
    // stand beside a log from another database.
    EXPECT_FALSE(fs::exists(taken));
    EXPECT_EQ(contents(taken + "-2"), "now");
    EXPECT_EQ(contents(taken + "-2-wal"), "now-wal");
    EXPECT_EQ(contents(taken + "-2-shm"), "now-shm");
}

}  // namespace
}  // namespace corvane
