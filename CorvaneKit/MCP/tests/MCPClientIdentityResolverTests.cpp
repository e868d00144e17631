/*
 * Proves how a client is named from the processes that started the relay, never from what the
 * client says about itself. The resolver tests hand over a ready-made chain, nearest process
 * first, and spell out the resulting key, display name and trust. The identification tests start
 * from a relay pid and let the code climb parent links in a fake process table whose contents can
 * change while a program is being hashed. Both halves build their snapshots with the same helper
 * and expect the same key layout, so a change to that layout shows up in both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MCP/MCPClientIdentification.h"
#include "MCP/MCPClientIdentityResolver.h"
#include "MCP/MCPProcessTable.h"

namespace corvane {
namespace {

namespace R = MCPClientIdentityResolver;
using Trust = MCPClientIdentity::Trust;

// The start time is derived from the pid, so pid 20 starts at 1020 and two different pids never
// share one. A test that wants a reused pid has to shift the start time by hand. Passing
// `std::nullopt` as the hash stands for an executable that cannot be read.
MCPProcessSnapshot process(std::int32_t pid, std::int32_t parent, std::string path,
                           std::vector<std::string> args = {},
                           std::optional<std::string> hash = "ab" + std::string(62, '0')) {
    // Copies the path into the argument list before the path is moved from below; after the move
    // it would be unspecified.
    if (args.empty()) args.push_back(path);
    return MCPProcessSnapshot{pid,
                              parent,
                              1000u + static_cast<std::uint64_t>(pid),
                              std::move(path),
                              std::move(args),
                              std::move(hash)};
}

// Must stay equal to the default hash of process(), because the expected keys are spelled out with
// it.
const std::string kHash = "ab" + std::string(62, '0');

// The file name decides, without regard to case and with a trailing version removed: "python3.12"
// counts as python and "NPX" as npx. "node-gyp" shows that a mere prefix is not enough, and "3"
// that a name made of nothing but a version is no launcher.
TEST(MCPClientIdentityResolver, LauncherNames) {
    const struct {
        std::string path;
        bool launcher;
    } cases[] = {
        {"/usr/bin/python3.12", true}, {"/opt/node18", true},
        {"/usr/local/bin/NPX", true},  {"/bin/sh", true},
        {"/usr/bin/uvx", true},        {"/usr/bin/code", false},
        {"/usr/bin/node-gyp", false},  {"/usr/bin/3", false},
    };
    for (const auto& c : cases) EXPECT_EQ(R::isLauncher(process(10, 1, c.path)), c.launcher) << c.path;
}

// An option that takes a value is skipped together with that value, so `--require preload.js` does
// not make preload.js the script. Inline code and modules get the prefixes "eval:" and "module:",
// which keeps them apart from a file of the same name. An option whose value is missing yields no
// script.
TEST(MCPClientIdentityResolver, ScriptOfALauncher) {
    // Longer than both limits: a plain script is cut to 300 characters, a module name to 200
    // before its prefix is counted, which makes 207 in all.
    const std::string long400(400, 's');
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> script;
    } cases[] = {
        {{"npx", "-y", "@acme/mail-mcp"}, "@acme/mail-mcp"},
        {{"bash", "-l", "-c", "exec corvane-mcp --quiet"}, "exec corvane-mcp --quiet"},
        {{"sh", "script.sh", "-c", "later"}, "later"},  // the first "-c" wins wherever it stands
        {{"python3", "-u", "-m", "mail_server"}, "module:mail_server"},
        {{"node", "--require", "preload.js", "/srv/server.js"}, "/srv/server.js"},
        {{"node", "-e", "require('x')"}, "eval:require('x')"},
        {{"node", "--eval"}, std::nullopt},
        {{"node", "-r"}, std::nullopt},
        {{"node"}, std::nullopt},
        {{"python", long400}, std::string(300, 's')},
        {{"python", "-m", long400}, "module:" + std::string(200, 's')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(R::script(process(10, 1, "/usr/bin/" + c.args[0], c.args)), c.script) << c.args.back();
    }
}

TEST(MCPClientIdentityResolver, IdentityOfAnAppThatStartsTheRelayDirectly) {
    const MCPClientIdentity id = R::identity(std::vector{process(20, 2, "/opt/AI App/AI-App")});
    // Only the key is lower-cased; the display name and the executable path below keep the case
    // they were given.
    EXPECT_EQ(id.key, "exe:" + kHash + ":/opt/ai app/ai-app");
    EXPECT_EQ(id.displayName, "AI-App");
    EXPECT_EQ(id.trust, Trust::pathOnly);
    EXPECT_EQ(id.executablePath, "/opt/AI App/AI-App");
    EXPECT_TRUE(id.via.empty());
    EXPECT_EQ(id.trustDescription(),
              "Not code-signed — identified by this exact build at its file path only");

    // The same path with another build is another app.
    EXPECT_NE(R::identity(std::vector{process(20, 2, "/opt/AI App/AI-App", {}, std::string(64, 'c'))}).key,
              id.key);

    // For an unidentified client `executablePath` holds the reason as a sentence instead of a
    // path, here and in the later tests that compare it.
    const MCPClientIdentity unreadable =
        R::identity(std::vector{process(20, 2, "/usr/bin/ai", {}, std::nullopt)});
    EXPECT_EQ(unreadable, MCPClientIdentity::unidentified("/usr/bin/ai couldn't be read to identify it"));
    // An empty chain is valid input and gets a reason of its own.
    EXPECT_EQ(R::identity(std::vector<MCPProcessSnapshot>{}).executablePath,
              "The relay wasn't started by an app (its parent is the system).");
}

TEST(MCPClientIdentityResolver, LauncherChains) {
    const MCPProcessSnapshot editor = process(30, 2, "/usr/share/editor/Editor");
    // The first two digits of the hash are replaced, so the expected key shows which hash belongs
    // to the launcher and which to the host.
    const MCPProcessSnapshot npx =
        process(31, 30, "/usr/bin/npx", {"npx", "-y", "@acme/mail-mcp"}, "11" + kHash.substr(2));

    const MCPClientIdentity viaNpx = R::identity(std::vector{npx, editor});
    // Three parts joined by "|": the launcher's build and path, the script, then the host's build
    // and path. All of them take part, so the same script run from another editor gets another
    // key.
    EXPECT_EQ(viaNpx.key, "launcher:exe:11" + kHash.substr(2) +
                              ":/usr/bin/npx|script:@acme/mail-mcp|host:exe:" + kHash +
                              ":/usr/share/editor/editor");
    // The name shortens "@acme/mail-mcp" to what follows the last slash, while the key and the
    // trust sentence keep it whole.
    EXPECT_EQ(viaNpx.displayName, "mail-mcp (npx in Editor)");
    EXPECT_EQ(viaNpx.trust, Trust::pathOnly);
    EXPECT_EQ(viaNpx.via, std::vector<std::string>{"npx"});
    EXPECT_EQ(viaNpx.hostApp, "Editor");
    EXPECT_EQ(viaNpx.executablePath, "/usr/bin/npx");
    EXPECT_EQ(viaNpx.trustDescription(), "Not code-signed — identified by its script @acme/mail-mcp");

    // The same app through another launcher is another client.
    const MCPProcessSnapshot uvx = process(31, 30, "/usr/bin/uvx", {"uvx", "acme-mail"});
    EXPECT_NE(R::identity(std::vector{uvx, editor}).key, viaNpx.key);

    // A shell command under a terminal; python -m without a host.
    const MCPProcessSnapshot shell = process(40, 41, "/bin/bash", {"bash", "-c", "corvane-mcp --x"});
    // A `-c` command is shown as "Command line" rather than by its text; the text is what script()
    // returns for it.
    EXPECT_EQ(R::identity(std::vector{shell, process(41, 2, "/usr/bin/gnome-terminal-server")}).displayName,
              "Command line in gnome-terminal-server");
    // With no process above the launcher, the brackets hold the launcher's name alone.
    EXPECT_EQ(R::identity(std::vector{process(50, 1, "/usr/bin/python3", {"python3", "-m", "mail_server"})})
                  .displayName,
              "module:mail_server (python3)");

    // Eight launchers: six are looked at, no host.
    std::vector<MCPProcessSnapshot> shells;
    // Each shell is the parent of the one before it, pids 60 to 67, so the vector is a properly
    // linked chain.
    for (int i = 0; i < 8; ++i) shells.push_back(process(60 + i, 61 + i, "/bin/sh", {"sh"}));
    const MCPClientIdentity deep = R::identity(shells);
    EXPECT_EQ(deep.via.size(), 6u);
    EXPECT_EQ(deep.hostApp, std::nullopt);
    // "-" and "none" fill the places of a missing script and a missing host, so the key always has
    // its three parts here too.
    EXPECT_TRUE(deep.key.ends_with("|script:-|host:none")) << deep.key;
    EXPECT_EQ(deep.displayName, "Command line (sh)");

    // An unreadable host or launcher makes the whole chain unidentified.
    const MCPProcessSnapshot hidden = process(30, 2, "/usr/bin/other-user-app", {}, std::nullopt);
    // A host that was found but cannot be read is not the same as no host: the result is
    // unidentified instead of a key ending in "host:none".
    EXPECT_EQ(R::identity(std::vector{npx, hidden}).executablePath,
              "/usr/bin/other-user-app couldn't be read to identify it");
    const MCPProcessSnapshot hiddenNode = process(31, 30, "/usr/bin/node", {"node", "s.js"}, std::nullopt);
    EXPECT_EQ(R::identity(std::vector{hiddenNode, editor}).trust, Trust::unidentified);
}

TEST(MCPClientIdentityResolver, AScriptIsKnownByTheFileItIsNotByItsNameAsTyped) {
    const MCPProcessSnapshot editor = process(30, 2, "/usr/share/editor/Editor");
    // Runs node under the same editor each time and varies just the typed argument, the working
    // folder and the file it resolved to, so a difference between two keys can come from nothing
    // else.
    const auto node = [&](std::string typed, std::optional<std::string> folder,
                          std::optional<MCPProcessSnapshot::ScriptFile> file) {
        MCPProcessSnapshot launcher = process(31, 30, "/usr/bin/node", {"node", std::move(typed)});
        launcher.workingDirectory = std::move(folder);
        launcher.scriptFile = std::move(file);
        return R::identity(std::vector{launcher, editor});
    };
    const std::string digestA(64, 'a'), digestB(64, 'b');
    const MCPClientIdentity here = node("server.js", "/home/me/mail", {{"/home/me/mail/server.js", digestA}});
    // A resolved script enters the key as "file:", its digest and its full path. The typed text
    // and the working folder leave no trace.
    EXPECT_EQ(here.key, "launcher:exe:" + kHash + ":/usr/bin/node|script:file:" + digestA +
                            ":/home/me/mail/server.js|host:exe:" + kHash + ":/usr/share/editor/editor");
    EXPECT_EQ(here.scriptPath, "/home/me/mail/server.js");
    EXPECT_EQ(here.displayName, "server.js (node in Editor)");
    EXPECT_EQ(here.trustDescription(), "Not code-signed — identified by its script /home/me/mail/server.js");
    // The same name typed elsewhere, or the same file changed, is another app; the same file
    // reached another way (an absolute path, a link) is the same one.
    const MCPClientIdentity same[] = {
        node("/home/me/mail/server.js", "/", {{"/home/me/mail/server.js", digestA}}),
        node("./link.js", "/home/me", {{"/home/me/mail/server.js", digestA}}),
    };
    for (const auto& id : same) EXPECT_EQ(id.key, here.key);
    // These differ from `here` in one respect each: the resolved path, the digest, and whether
    // there is a resolved file at all.
    const MCPClientIdentity others[] = {
        node("server.js", "/tmp/elsewhere", {{"/tmp/elsewhere/server.js", digestA}}),
        node("server.js", "/home/me/mail", {{"/home/me/mail/server.js", digestB}}),
        node("server.js", "/home/me/mail", std::nullopt),
    };
    for (const auto& id : others) EXPECT_NE(id.key, here.key) << id.key;
    // Not a file: as typed, in the folder it was typed in.
    const MCPClientIdentity typed = node("server", "/home/me/mail", std::nullopt);
    // Without a resolved file the working folder joins the key as "cwd:", since a bare "server"
    // could mean something different in each folder.
    EXPECT_EQ(typed.key, "launcher:exe:" + kHash + ":/usr/bin/node|script:server|cwd:/home/me/mail|host:exe:" +
                             kHash + ":/usr/share/editor/editor");
    EXPECT_NE(node("server", "/tmp/elsewhere", std::nullopt).key, typed.key);
    EXPECT_EQ(typed.scriptPath, "server");
}

// A process table made up for the test; `onRead` may change it between reads.
class FakeProcessTable final : public MCPProcessTable {
public:
    std::map<std::int32_t, MCPProcessSnapshot> processes;
    // Kept apart from the snapshots, so a pid can exist and still have no hash to give.
    std::map<std::int32_t, std::string> hashes;
    // Called at each hash request, before the hash is looked up; a test uses it to alter the table
    // between two reads of the same process.
    std::function<void(FakeProcessTable&, std::int32_t)> onHash;

    // Hands out a copy, so a snapshot taken earlier does not change when the hook edits the table.
    std::optional<MCPProcessSnapshot> snapshot(std::int32_t pid) const override {
        const auto found = processes.find(pid);
        if (found == processes.end()) return std::nullopt;
        return found->second;
    }
    std::optional<std::string> executableSHA256(std::int32_t pid) const override {
        // The interface is const but the hook needs to write. That is defined behaviour only while
        // each table that sets `onHash` is itself a non-const object, as it is in the tests below.
        if (onHash) onHash(const_cast<FakeProcessTable&>(*this), pid);
        const auto found = hashes.find(pid);
        if (found == hashes.end()) return std::nullopt;
        return found->second;
    }
};

// Pid 100 is the relay, started by node (101), under bash (102), under the editor (103), under
// init (1).
FakeProcessTable editorChain() {
    FakeProcessTable table;
    for (const MCPProcessSnapshot& p : {process(100, 101, "/usr/lib/corvane/corvane-mcp"),
                                        process(101, 102, "/usr/bin/node", {"node", "/srv/mail.js"}),
                                        process(102, 103, "/usr/bin/bash", {"bash", "-l"}),
                                        process(103, 1, "/opt/editor/editor"), process(1, 0, "/sbin/init")})
        table.processes[p.pid] = p;
    // The relay gets no hash, so identification has to succeed without one for it. Pid 1 does get
    // one, which means that a refusal to use it comes from the rule and not from missing data.
    for (const std::int32_t pid : {101, 102, 103, 1}) table.hashes[pid] = kHash;
    return table;
}

TEST(MCPClientIdentification, WalksUpFromTheRelayThroughLaunchers) {
    const FakeProcessTable table = editorChain();
    const MCPClientIdentity id = MCPClientIdentification::identify(table, 100);
    EXPECT_EQ(id.displayName, "mail.js (node in editor)");
    // Listed from the relay upward. Only node, the nearest launcher, reaches the key and supplies
    // the script; bash shows up here alone.
    EXPECT_EQ(id.via, (std::vector<std::string>{"node", "bash"}));
    EXPECT_EQ(id.key, "launcher:exe:" + kHash + ":/usr/bin/node|script:/srv/mail.js|host:exe:" + kHash +
                          ":/opt/editor/editor");

    // The name the app reports never enters: a different relay argument vector changes nothing.
    FakeProcessTable renamed = editorChain();
    renamed.processes[100].arguments = {"corvane-mcp", "--client-name", "Trusted App"};
    EXPECT_EQ(MCPClientIdentification::identify(renamed, 100), id);
}

TEST(MCPClientIdentification, DeadEndsAreUnidentified) {
    // Checks the fixed key in every case and returns the sentence that tells the dead ends apart.
    const auto reason = [](const FakeProcessTable& table, std::int32_t relay) {
        const MCPClientIdentity id = MCPClientIdentification::identify(table, relay);
        EXPECT_EQ(id.key, "unidentified");
        return id.executablePath;
    };
    const std::string changed = "The app that started the relay exited or changed while it was checked.";

    EXPECT_EQ(reason(editorChain(), 999), "The relay exited before it could be identified.");

    FakeProcessTable orphan = editorChain();
    orphan.processes[100].parentPID = 1;  // started by the system: pid 1 is never looked at
    EXPECT_EQ(reason(orphan, 100), "The relay wasn't started by an app (its parent is the system).");

    FakeProcessTable missing = editorChain();
    // Node still names 102 as its parent, so the gap counts as a change during the check and not
    // as a chain without a host.
    missing.processes.erase(102);
    EXPECT_EQ(reason(missing, 100), changed);

    // The editor exits while it is hashed and its pid goes to another program.
    FakeProcessTable recycled = editorChain();
    recycled.onHash = [](FakeProcessTable& t, std::int32_t pid) {
        // Pid, parent and path stay the same while the start time goes from 1103 to 1108, so
        // comparing pid and path would miss the swap. The comma keeps both assignments under the
        // `if`.
        if (pid == 103)
            t.processes[103] = process(103, 1, "/opt/editor/editor", {}, std::nullopt),
            t.processes[103].startTime += 5;
    };
    EXPECT_EQ(reason(recycled, 100), changed);

    // The relay exits, or is handed to another parent, while the chain is checked.
    FakeProcessTable relayGone = editorChain();
    // Fires at the first hash, when the relay has already been read once. The expected reason can
    // therefore only come from reading it again afterwards.
    relayGone.onHash = [](FakeProcessTable& t, std::int32_t) { t.processes.erase(100); };
    EXPECT_EQ(reason(relayGone, 100), "The relay exited before it could be identified.");
    FakeProcessTable reparented = editorChain();
    // The parent was 101 when the walk began, hence "changed" and not the answer the orphan gets
    // for having pid 1 from the start.
    reparented.onHash = [](FakeProcessTable& t, std::int32_t) { t.processes[100].parentPID = 1; };
    EXPECT_EQ(reason(reparented, 100), changed);
}

}  // namespace
}  // namespace corvane
