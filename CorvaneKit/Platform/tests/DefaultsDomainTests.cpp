/*
 * Exercises a JSON-backed store of typed settings that several objects and processes may share. A
 * change is merged into the file under a lock; when the lock is taken, it holds in memory, is
 * written by a later change, an explicit flush or the object's end, and failing that goes to a
 * side file which the next object picks up. Most tests write through one domain and read through a
 * fresh one, so that the values seen come from disk and not from memory. The rest cover registered
 * defaults, damaged or unreadable files, observers and the default location.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "Platform/DefaultsDomain.h"
#include "Support/tests/AsUnprivilegedUser.h"
#include "Support/tests/HeldFileLock.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

using testing::entries;
using HeldLock = testing::HeldFileLock;
using testing::readText;
using testing::writeText;

// The view carries its length, so a NUL byte inside the text is copied like any other.
std::vector<std::byte> bytes(std::string_view text) {
    std::vector<std::byte> out;
    for (const char c : text) out.push_back(static_cast<std::byte>(c));
    return out;
}

// The file's folder doesn't exist at first, so a test's first set() has to create it. file_ is
// built from folder_ and must stay declared after it.
class DefaultsDomainTest : public ::testing::Test {
protected:
    testing::ScratchFolder folder_;
    std::filesystem::path file_ = folder_ / "Corvane" / "Defaults.json";
};

TEST_F(DefaultsDomainTest, TypedValuesRoundTripAndStayApart) {
    {
        DefaultsDomain defaults(file_);
        ASSERT_TRUE(defaults.set("flag", true));
        ASSERT_TRUE(defaults.set("count", std::int64_t{-7}));
        ASSERT_TRUE(defaults.set("ratio", 0.25));
        ASSERT_TRUE(defaults.set("name", std::string("abc=")));
        // C++ prefers turning a literal's pointer into a bool over building a std::string, so
        // set() has to take literals as text itself or this would be stored as true.
        ASSERT_TRUE(defaults.set("literal", "xyz"));  // text, not a bool
        ASSERT_TRUE(defaults.set("blob", bytes(std::string("\0\xffz", 3))));
        // JSON has no form for NaN, so the change is refused and the key stays absent.
        EXPECT_FALSE(defaults.set("nan", std::numeric_limits<double>::quiet_NaN()));
    }
    EXPECT_EQ(testing::modeOf(file_), 0600U);
    // Data is stored as an object, not a string, so a text such as "abc=" that could pass for
    // encoded bytes still reads as text.
    EXPECT_NE(readText(file_)->find(R"("blob": {)"), std::string::npos) << *readText(file_);

    const DefaultsDomain defaults(file_);
    EXPECT_EQ(defaults.boolean("flag"), true);
    EXPECT_EQ(defaults.integer("count"), -7);
    EXPECT_EQ(defaults.number("ratio"), 0.25);
    // A whole number also answers as a real one, but 0.25 doesn't answer as an integer: nothing is
    // rounded.
    EXPECT_EQ(defaults.number("count"), -7.0);
    EXPECT_EQ(defaults.text("name"), "abc=");
    EXPECT_EQ(defaults.text("literal"), "xyz");
    EXPECT_EQ(defaults.data("blob"), bytes(std::string("\0\xffz", 3)));
    // Text is never data and data never text; other types read as absent.
    EXPECT_FALSE(defaults.data("name"));
    EXPECT_FALSE(defaults.text("blob"));
    EXPECT_FALSE(defaults.integer("ratio"));
    EXPECT_FALSE(defaults.boolean("count"));
    EXPECT_FALSE(defaults.number("nan"));
}

TEST_F(DefaultsDomainTest, TextListsAreStoredAsPlainArrays) {
    {
        DefaultsDomain defaults(file_);
        ASSERT_TRUE(defaults.set("list", std::vector<std::string>{"b@example.test", "a@example.test"}));
        ASSERT_TRUE(defaults.set("empty", std::vector<std::string>{}));
    }
    EXPECT_NE(readText(file_)->find(R"("list": [)"), std::string::npos) << *readText(file_);
    std::filesystem::path mixed = folder_ / "Mixed.json";
    {
        std::ofstream out(mixed);
        out << R"({"mixed": ["a", 1], "text": "a"})";
    }
    const DefaultsDomain defaults(file_);
    EXPECT_EQ(defaults.texts("list"), (std::vector<std::string>{"b@example.test", "a@example.test"}));
    // An empty list is a value of its own, distinct from the nothing that an absent key gives.
    EXPECT_EQ(defaults.texts("empty"), std::vector<std::string>{});
    EXPECT_FALSE(defaults.text("list"));
    const DefaultsDomain other(mixed);
    EXPECT_FALSE(other.texts("mixed"));  // an array holding anything but texts reads as absent
    EXPECT_FALSE(other.texts("text"));
}

TEST_F(DefaultsDomainTest, RegisteredDefaultsAnswerForAbsentKeysAndAreNeverWritten) {
    DefaultsDomain defaults(file_);
    defaults.registerDefaults({{"undoSendSeconds", std::int64_t{10}}, {"splitInbox", true}});
    EXPECT_EQ(defaults.integer("undoSendSeconds"), 10);
    // A registered default keeps its type too: an integer doesn't answer a request for text.
    EXPECT_FALSE(defaults.text("undoSendSeconds"));
    EXPECT_FALSE(std::filesystem::exists(file_));

    ASSERT_TRUE(defaults.set("undoSendSeconds", std::int64_t{5}));
    EXPECT_EQ(defaults.integer("undoSendSeconds"), 5);
    // Removing the stored 5 uncovers the registered 10 again. The file stays, as an empty object.
    ASSERT_TRUE(defaults.remove("undoSendSeconds"));
    EXPECT_EQ(defaults.integer("undoSendSeconds"), 10);
    EXPECT_EQ(readText(file_), "{}\n");
}

TEST_F(DefaultsDomainTest, WritersKeepEachOthersKeys) {
    DefaultsDomain app(file_);
    DefaultsDomain helper(file_);
    EXPECT_FALSE(app.boolean("a"));  // the app's snapshot, taken before the helper writes
    ASSERT_TRUE(helper.set("b", true));
    // The app's snapshot predates "b". set() has to merge its key into what the file holds now,
    // since writing the snapshot back would drop the helper's key. The app then sees "b" as well,
    // while the helper needs reload() to see "a".
    ASSERT_TRUE(app.set("a", true));
    EXPECT_EQ(app.boolean("b"), true);
    EXPECT_FALSE(helper.boolean("a"));
    helper.reload();
    EXPECT_EQ(helper.boolean("a"), true);

    // Several processes writing at once.
    constexpr int kProcesses = 4;
    constexpr int kKeys = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must leave through _exit(). Returning would carry on with the test in a second
        // process and run its destructors, among them the scratch folder's.
        if (child == 0) {
            DefaultsDomain mine(file_);
            // set() stands to the left of "&& ok", so one failed write doesn't skip the later ones
            // but still shows in the exit code.
            bool ok = true;
            for (int k = 0; k < kKeys; ++k)
                ok = mine.set(std::to_string(p) + "-" + std::to_string(k), std::int64_t{k}) && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // All 100 keys (4 processes with 25 each) must be there. A writer that put back an old
    // snapshot would lose some of them.
    const DefaultsDomain after(file_);
    for (int p = 0; p < kProcesses; ++p)
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(after.integer(std::to_string(p) + "-" + std::to_string(k)), k);
    EXPECT_EQ(after.boolean("a"), true);
    EXPECT_EQ(after.boolean("b"), true);
}

TEST_F(DefaultsDomainTest, AChangeThatMeetsAHeldLockHoldsAndIsWrittenOnceItIsFree) {
    // Another process holding the lock must not hold up a window's thread: the change holds in
    // memory and is written later.
    DefaultsDomain seed(file_);
    ASSERT_TRUE(seed.set("kept", true));
    const auto lockPath = file_.parent_path() / "Defaults.json.lock";
    {
        // With this shorter patience a change that can't get the lock still returns true and is
        // kept as pending.
        DefaultsDomain app(file_, DefaultsDomain::mainThreadLockWait);
        HeldLock other(lockPath);
        ASSERT_GE(other.fd, 0);
        ASSERT_TRUE(app.set("a", true));
        // A pending removal has to be remembered as such; merely forgetting the key would let the
        // file's value show through again.
        ASSERT_TRUE(app.remove("kept"));
        EXPECT_EQ(app.boolean("a"), true);
        EXPECT_FALSE(app.boolean("kept"));
        app.reload();  // what isn't written yet still answers
        EXPECT_EQ(app.boolean("a"), true);
        EXPECT_FALSE(app.boolean("kept"));
        EXPECT_TRUE(app.hasPending());
        // A failed flush returns false and must keep the changes, which the next set() relies on.
        EXPECT_FALSE(app.writePending());
        EXPECT_EQ(DefaultsDomain(file_).boolean("kept"), true);  // the file as it was

        other.release();
        ASSERT_TRUE(app.set("b", true));  // the next change writes the earlier ones with it
        EXPECT_FALSE(app.hasPending());
        const DefaultsDomain after(file_);
        EXPECT_EQ(after.boolean("a"), true);
        EXPECT_EQ(after.boolean("b"), true);
        EXPECT_FALSE(after.boolean("kept"));

        HeldLock again(lockPath);
        ASSERT_TRUE(app.set("c", true));
        again.release();
        // No further change follows this time, so writePending() alone has to write "c".
        ASSERT_TRUE(app.writePending());
        EXPECT_EQ(DefaultsDomain(file_).boolean("c"), true);

        // The lock is released before the block ends, and app, declared first, is destroyed last,
        // so its destructor finds the lock free.
        HeldLock atQuit(lockPath);
        ASSERT_TRUE(app.set("d", true));
        atQuit.release();
    }  // the domain's end writes what is left
    EXPECT_EQ(DefaultsDomain(file_).boolean("d"), true);
}

TEST_F(DefaultsDomainTest, ChangesAnEndingDomainCannotWriteAreKeptForTheNextOne) {
    DefaultsDomain seed(file_);
    ASSERT_TRUE(seed.set("gone", true));
    const auto kept = file_.parent_path() / "Defaults.pending.json";
    {
        // Declared outside the inner block, so the lock is still held when both domains end.
        HeldLock other(file_.parent_path() / "Defaults.json.lock");
        ASSERT_GE(other.fd, 0);
        {
            // Two domains of the file (the app has two) end while the lock stays held.
            DefaultsDomain app(file_, DefaultsDomain::mainThreadLockWait);
            // theme ends before app, so the second domain to end must add to the kept file:
            // replacing it would lose the theme.
            DefaultsDomain theme(file_, DefaultsDomain::mainThreadLockWait);
            ASSERT_TRUE(app.set("flag", true));
            ASSERT_TRUE(app.set("count", std::int64_t{3}));
            // A whole value on purpose: written as a plain 2 it would come back as an integer.
            ASSERT_TRUE(app.set("ratio", 2.0));
            ASSERT_TRUE(app.set("blob", bytes("ab")));
            ASSERT_TRUE(app.set("names", std::vector<std::string>{"x", "y"}));
            ASSERT_TRUE(app.remove("gone"));
            ASSERT_TRUE(theme.set("theme", std::string("ember")));
        }
        EXPECT_TRUE(std::filesystem::exists(kept));
        EXPECT_EQ((std::filesystem::status(kept).permissions() & std::filesystem::perms::all),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

        // The next start answers with them while the lock is still held...
        DefaultsDomain next(file_, DefaultsDomain::mainThreadLockWait);
        EXPECT_EQ(next.boolean("flag"), true);
        EXPECT_EQ(next.text("theme"), "ember");
        EXPECT_FALSE(next.boolean("gone"));
        // The kept changes count as pending in the new domain, so they go through the same flush
        // as its own.
        EXPECT_TRUE(next.hasPending());
        EXPECT_FALSE(next.writePending());
        other.release();
        // ...and writes them once it is free; the kept file goes.
        ASSERT_TRUE(next.writePending());
    }
    // The kept file has to go once its changes are written, or a later start would apply them
    // again over newer values.
    EXPECT_FALSE(std::filesystem::exists(kept));
    const DefaultsDomain after(file_);
    EXPECT_EQ(after.boolean("flag"), true);
    EXPECT_EQ(after.integer("count"), 3);
    EXPECT_EQ(after.number("ratio"), 2.0);
    EXPECT_FALSE(after.integer("ratio"));  // a real number stays one
    EXPECT_EQ(after.data("blob"), bytes("ab"));
    EXPECT_EQ(after.texts("names"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(after.text("theme"), "ember");
    EXPECT_FALSE(after.boolean("gone"));

    // A change made since wins over a kept one.
    {
        // Locals are destroyed in reverse order: app ends first, with the lock still held, so its
        // "flag" = false lands in the kept file.
        HeldLock other(file_.parent_path() / "Defaults.json.lock");
        DefaultsDomain app(file_, DefaultsDomain::mainThreadLockWait);
        ASSERT_TRUE(app.set("flag", false));
    }
    DefaultsDomain next(file_);
    // This domain starts with the kept false. Its own true must win, and the same write clears the
    // kept file.
    ASSERT_TRUE(next.set("flag", true));
    EXPECT_EQ(DefaultsDomain(file_).boolean("flag"), true);
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST_F(DefaultsDomainTest, DamagedFileReadsAsEmptyAndIsKeptBeforeItIsReplaced) {
    std::filesystem::create_directories(file_.parent_path());
    // One text is cut off, the other is valid JSON but no object. In both cases the key counts as
    // absent and the registered false answers.
    for (const char* damaged : {"{\"flag\": tru", "[1, 2]"}) {
        writeText(file_, damaged);
        DefaultsDomain defaults(file_);
        defaults.registerDefaults({{"flag", false}});
        EXPECT_EQ(defaults.boolean("flag"), false) << damaged;
        ASSERT_TRUE(defaults.set("other", std::int64_t{1})) << damaged;
        EXPECT_EQ(DefaultsDomain(file_).integer("other"), 1);
    }
    // Both rounds can fall within one second, hence the optional number after the time: the second
    // copy must not overwrite the first. Sorting by content makes the order independent of the
    // names.
    std::vector<std::string> kept;
    for (const std::string& name : entries(file_.parent_path()))
        if (std::regex_match(name, std::regex(R"(Defaults\.corrupt-\d{8}-\d{6}(-\d+)?\.json)")))
            kept.push_back(*readText(file_.parent_path() / name));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"[1, 2]", "{\"flag\": tru"}));
}

TEST_F(DefaultsDomainTest, AFileThatCannotBeReadIsNeverReplaced) {
    // Permissions do not bind root: the change runs as nobody, owner of the unreadable file.
    std::filesystem::create_directories(file_.parent_path());
    writeText(file_, R"({"keep": true})");
    // The whole folder changes hands, so the user could create and replace files in it. A refusal
    // then stems from the unreadable file, not from the folder.
    testing::handToUnprivilegedUser(folder_.path());
    ::chmod(file_.c_str(), 0);
    const auto outcome = testing::asUnprivilegedUser([&] {
        DefaultsDomain defaults(file_);
        return std::string(defaults.set("other", true) ? "written" : "refused");
    });
    ::chmod(file_.c_str(), 0600);
    EXPECT_EQ(outcome, "refused");
    // Taking the unreadable file for an empty one would have replaced it and lost "keep".
    EXPECT_EQ(readText(file_), R"({"keep": true})");
}

TEST_F(DefaultsDomainTest, ObserversHearEachWrittenChangeAndNoRefusedOne) {
    DefaultsDomain defaults(file_);
    std::vector<std::string> heard;
    // The observer reads from the domain that is calling it, so it must be called after the change
    // has taken hold and in a state that allows a nested read.
    defaults.observeChanges([&](std::string_view key) {
        // The new value is readable from inside the observer.
        heard.push_back(std::string(key) + "=" + (defaults.boolean(key) ? (*defaults.boolean(key) ? "on" : "off") : "-"));
    });
    ASSERT_TRUE(defaults.set("widgetHideSubjects", true));
    ASSERT_TRUE(defaults.remove("widgetHideSubjects"));
    // Infinity is refused like NaN, so no third entry may appear in what was heard.
    ASSERT_FALSE(defaults.set("ratio", std::numeric_limits<double>::infinity()));
    EXPECT_EQ(heard, (std::vector<std::string>{"widgetHideSubjects=on", "widgetHideSubjects=-"}));
}

TEST_F(DefaultsDomainTest, DefaultLocationFollowsTheConfigFolder) {
    {
        const testing::ScopedEnv config("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(DefaultsDomain::defaultURL(), "/srv/config/Corvane/Defaults.json");
    }
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask, and the folder falls back to
    // .config under HOME.
    const testing::ScopedEnv relative("XDG_CONFIG_HOME", "relative");
    const testing::ScopedEnv home("HOME", "/home/ann");
    EXPECT_EQ(DefaultsDomain::defaultURL(), "/home/ann/.config/Corvane/Defaults.json");
}

}  // namespace
}  // namespace corvane
