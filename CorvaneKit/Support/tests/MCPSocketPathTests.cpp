/*
 * Checks which socket path MCPSocketPath::locate() picks: the private runtime folder first, then
 * the support folder under the data home or home, and nothing when no base is usable. The fixture
 * makes real folders, because the choice depends on modes, links and ownership on disk. Tests take
 * a valid set from inputs(), spoil a field or two and compare the answer with runtimeSocket() or
 * supportSocket(). The last test needs no folders and checks the length limit of an address.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Support/MCPSocketPath.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

// A runtime folder, a support folder's parent and a home, all inside one scratch folder.
class MCPSocketPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // create_directory leaves the mode to the umask, so it is set by hand: with group or other
        // bits on, as in the 0711 case below, the folder would be passed over.
        fs::create_directory(runtime);
        ::chmod(runtime.c_str(), 0700);
        fs::create_directory(home);
    }

    MCPSocketPath::Inputs inputs() const {
        MCPSocketPath::Inputs in;
        in.runtimeDirectory = runtime.string();
        in.home = home.string();
        in.uid = ::geteuid();
        // Never created, so a test that spoils runtimeDirectory can't be rescued by a real runtime
        // folder of the machine it runs on.
        in.defaultRuntimeDirectory = (scratch / "no-default").string();
        return in;
    }

    std::string runtimeSocket() const { return (runtime / "corvane" / "mcp.sock").string(); }
    std::string supportSocket() const { return (home / ".local/share/Corvane/mcp.sock").string(); }

    // Must stay the first member: the initialisers of runtime and home read it, and members are
    // initialised in the order they are declared.
    ScratchFolder scratch;
    fs::path runtime = scratch / "run";
    fs::path home = scratch / "home";
};

TEST_F(MCPSocketPathTest, APrivateRuntimeFolderHoldsTheSocketInItsCorvaneFolder) {
    auto location = MCPSocketPath::locate(inputs());
    ASSERT_TRUE(location);
    EXPECT_EQ(location->place, MCPSocketPath::Place::runtime);
    EXPECT_EQ(location->socketPath(), runtimeSocket());
    EXPECT_FALSE(fs::exists(runtime / "corvane")) << "deciding must not create anything";

    // An existing folder of ours is used whatever its mode: the app narrows it on start.
    fs::create_directory(runtime / "corvane");
    ::chmod((runtime / "corvane").c_str(), 0755);
    EXPECT_EQ(MCPSocketPath::locate(inputs())->socketPath(), runtimeSocket());

    // The paths are compared as text, so a trailing slash must not turn into a double one before
    // "corvane".
    auto slashed = inputs();
    slashed.runtimeDirectory = runtime.string() + "/";
    EXPECT_EQ(MCPSocketPath::locate(slashed)->socketPath(), runtimeSocket());
}

// AI apps may start the bridge without XDG_RUNTIME_DIR; the usual per-user folder then stands
// in, so the bridge still finds the socket the app made with the variable set.
TEST_F(MCPSocketPathTest, WithoutTheVariableTheUsualRuntimeFolderIsUsed) {
    // Unset and empty count alike. In each round the default folder is tried first as a private
    // one, which is used, then as a missing one, which leads to the support folder.
    for (std::optional<std::string> value : {std::optional<std::string>(), std::optional<std::string>("")}) {
        auto in = inputs();
        in.runtimeDirectory = value;
        in.defaultRuntimeDirectory = runtime.string();
        EXPECT_EQ(MCPSocketPath::locate(in)->socketPath(), runtimeSocket());
        in.defaultRuntimeDirectory = (scratch / "missing").string();
        EXPECT_EQ(MCPSocketPath::locate(in)->socketPath(), supportSocket());
    }
}

TEST_F(MCPSocketPathTest, AnUnusableRuntimeFolderSendsTheSocketToTheSupportFolder) {
    struct Case {
        const char* name;
        void (*prepare)(const fs::path& runtime);
        std::optional<std::string> (*value)(const fs::path& runtime);
        // Added to the uid in the inputs. With 1, a folder made by user 1000 is judged as if user
        // 1001 were asking, so no change of owner, and no root, is needed.
        uid_t uidOffset;
    };
    auto asIs = [](const fs::path& r) -> std::optional<std::string> { return r.string(); };
    auto nothing = [](const fs::path&) {};
    const Case cases[] = {
        {"relative path", nothing, [](const fs::path&) -> std::optional<std::string> { return "run"; }, 0},
        {"missing folder", nothing,
         [](const fs::path& r) -> std::optional<std::string> { return (r / "x").string(); }, 0},
        {"open to others", [](const fs::path& r) { ::chmod(r.c_str(), 0711); }, asIs, 0},
        {"another user's", nothing, asIs, 1},
        {"corvane is a link",
         [](const fs::path& r) {
             // The link gets a real folder as its target, so the case turns on the link itself and
             // not on a dangling one.
             fs::create_directory(r / "elsewhere");
             fs::create_directory_symlink(r / "elsewhere", r / "corvane");
         },
         asIs, 0},
        {"corvane is a file", [](const fs::path& r) { testing::writeText(r / "corvane", "x"); }, asIs, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, since prepare leaves modes, links and files behind. The
        // home still comes from the fixture, which is why supportSocket() is the expected answer.
        ScratchFolder own;
        const fs::path run = own / "run";
        fs::create_directory(run);
        ::chmod(run.c_str(), 0700);
        c.prepare(run);
        auto in = inputs();
        in.runtimeDirectory = c.value(run);
        in.uid += c.uidOffset;
        auto location = MCPSocketPath::locate(in);
        ASSERT_TRUE(location);
        EXPECT_EQ(location->place, MCPSocketPath::Place::support);
        EXPECT_EQ(location->socketPath(), supportSocket());
    }
}

TEST_F(MCPSocketPathTest, TheSupportFolderFollowsXdgDataHomeThenHome) {
    auto in = inputs();
    // A relative runtime folder is refused, which leaves the choice to dataHome and home. Neither
    // support folder exists here: locate() names the path without needing it on disk.
    in.runtimeDirectory = "relative";
    in.dataHome = (scratch / "data").string();
    EXPECT_EQ(MCPSocketPath::locate(in)->socketPath(), (scratch / "data/Corvane/mcp.sock").string());
    in.dataHome = "data";  // not absolute: ignored as the XDG rules say
    EXPECT_EQ(MCPSocketPath::locate(in)->socketPath(), supportSocket());
    // dataHome is still the relative "data", so with home gone both bases are ruled out.
    in.home.reset();
    EXPECT_FALSE(MCPSocketPath::locate(in)) << "no place that both sides could name";
}

TEST(MCPSocketPath, AddressLimitCountsUTF8Bytes) {
    EXPECT_TRUE(MCPSocketPath::fitsSocketAddress(std::string(103, 'a')));
    EXPECT_FALSE(MCPSocketPath::fitsSocketAddress(std::string(104, 'a')));
    // A count of characters would see 52 and let this through; only a count of bytes reaches the
    // refused 104.
    std::string twoByte;
    for (int i = 0; i < 52; ++i) twoByte += "\xC3\xA9";  // 52 characters, 104 bytes
    EXPECT_FALSE(MCPSocketPath::fitsSocketAddress(twoByte));
}

}  // namespace
}  // namespace corvane
