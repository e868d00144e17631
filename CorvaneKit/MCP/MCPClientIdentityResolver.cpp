/*
 * Works out which app a connection belongs to from the relay's ancestor processes, nearest first.
 * When the nearest one is no launcher, its own path and digest make the identity; otherwise the
 * walk passes over launchers to the first other process, the host, and joins launcher, script and
 * host into one key. findRun reads the launcher's arguments for both script, which gives a
 * shortened text to show, and scriptFileArgument, which gives the whole file argument. The
 * functions keep no state and work only from the snapshots passed in.
 */
#include "MCP/MCPClientIdentityResolver.h"

#include <algorithm>
#include <vector>

#include "Support/Text.h"

namespace corvane::MCPClientIdentityResolver {

namespace {
constexpr std::size_t kScriptCharacters = 300;
constexpr std::size_t kInlineCharacters = 200;

bool isLauncherName(std::string_view name) {
    return std::ranges::find(launcherNames, name) != launcherNames.end();
}

std::string unreadable(const MCPProcessSnapshot& process) {
    return process.executablePath + " couldn't be read to identify it";
}

// The last component of a path, trailing slashes ignored ("a/b/" gives "b").
std::string_view lastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || path.size() == 1) return path;
    return path.substr(slash + 1);
}
}  // namespace

bool isLauncher(const MCPProcessSnapshot& process) {
    const std::string name = text::lowercased(process.executableName());
    std::string_view stripped = name;
    // "python3.12" is cut to "python" and "node18" to "node"; digits inside a name stay. A name
    // made only of digits and dots is cut to nothing, which matches no entry as long as the list
    // has no empty slot.
    while (!stripped.empty() &&
           ((stripped.back() >= '0' && stripped.back() <= '9') || stripped.back() == '.'))
        stripped.remove_suffix(1);
    return isLauncherName(stripped) || isLauncherName(name);
}

std::optional<std::string> launcherKey(const MCPProcessSnapshot& launcher) {
    // Without a digest there is no key at all: the path alone would stay the same when the file
    // behind it is replaced.
    if (!launcher.executableSHA256) return std::nullopt;
    return "exe:" + *launcher.executableSHA256 + ":" + launcher.executablePath;
}

MCPClientIdentity identity(const MCPProcessSnapshot& process) {
    const std::optional<std::string> key = launcherKey(process);
    if (!key) return MCPClientIdentity::unidentified(unreadable(process));
    MCPClientIdentity identity;
    // launcherKey leaves letter case alone, so each caller that builds a final key lower-cases it,
    // here and in the chain form below.
    identity.key = text::lowercased(*key);
    identity.displayName = process.executableName();
    identity.trust = MCPClientIdentity::Trust::pathOnly;
    identity.executablePath = process.executablePath;
    return identity;
}

namespace {
struct Run {
    enum class Kind { command, module, eval, file } kind;
    std::string argument;  // whole
};

std::optional<Run> findRun(const MCPProcessSnapshot& launcher) {
    // The first argument is the program's own name, so fewer than two means the launcher was given
    // nothing to run.
    if (launcher.arguments.size() < 2) return std::nullopt;
    const std::span<const std::string> args = std::span(launcher.arguments).subspan(1);

    // The bound keeps a final "-c" with no value from matching; the loop below then skips it like
    // other options.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "-c") return Run{Run::Kind::command, args[i + 1]};

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasNext = i + 1 < args.size();
        if (arg == "-m" && hasNext) return Run{Run::Kind::module, args[i + 1]};
        if ((arg == "-e" || arg == "--eval") && hasNext) return Run{Run::Kind::eval, args[i + 1]};
        // These options take a value that is not the script. In "node -r ./hook.js server.js" the
        // extra step passes over ./hook.js, so server.js is found.
        if (arg == "-r" || arg == "--require" || arg == "--import") {
            ++i;
            continue;
        }
        if (arg.starts_with('-')) continue;
        return Run{Run::Kind::file, arg};
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::string> scriptFileArgument(const MCPProcessSnapshot& launcher) {
    const std::optional<Run> found = findRun(launcher);
    // Left uncut, unlike the text from script(), because a shortened path would name a different
    // file.
    if (!found || found->kind != Run::Kind::file) return std::nullopt;
    return found->argument;
}

std::optional<std::string> script(const MCPProcessSnapshot& launcher) {
    const std::optional<Run> found = findRun(launcher);
    if (!found) return std::nullopt;
    // The prefixes keep a module or inline code apart from a file of the same name: "-m json"
    // gives "module:json", a file argument json gives "json".
    switch (found->kind) {
        case Run::Kind::command:
            return text::characterPrefix(found->argument, kScriptCharacters);
        case Run::Kind::module:
            return "module:" + text::characterPrefix(found->argument, kInlineCharacters);
        case Run::Kind::eval:
            return "eval:" + text::characterPrefix(found->argument, kInlineCharacters);
        case Run::Kind::file:
            break;
    }
    return text::characterPrefix(launcher.scriptFile ? launcher.scriptFile->path : found->argument,
                                 kScriptCharacters);
}

std::string displayName(const std::optional<std::string>& script, const std::optional<std::string>& host,
                        const MCPProcessSnapshot& launcher) {
    const std::string launcherName = launcher.executableName();
    // A space marks the text as a command line, so "git status" under bash shows as "Command line
    // (bash)". "/srv/app/server.js" under node shows as "server.js (node)".
    if (!script || script->find(' ') != std::string::npos) {
        if (host) return "Command line in " + *host;
        return "Command line (" + launcherName + ")";
    }
    std::string name(lastPathComponent(*script));
    name += " (" + launcherName;
    if (host) name += " in " + *host;
    name += ')';
    return name;
}

MCPClientIdentity identity(std::span<const MCPProcessSnapshot> ancestors) {
    // Span::first needs a count no larger than the span, hence the min. A host further up than
    // maxChainLength processes is not seen and counts as none.
    const auto chain = ancestors.first(std::min(ancestors.size(), maxChainLength));
    if (chain.empty())
        return MCPClientIdentity::unidentified(
            "The relay wasn't started by an app (its parent is the system).");

    const MCPProcessSnapshot& launcher = chain.front();
    if (launcher.pid < 2 || !isLauncher(launcher)) return identity(launcher);

    const MCPProcessSnapshot* host = nullptr;
    std::vector<std::string> via;
    for (const MCPProcessSnapshot& process : chain) {
        // Process 1 is the system's first process, not an app; reaching it leaves the host empty
        // and the key ends in "host:none".
        if (process.pid < 2) break;
        if (!isLauncher(process)) {
            host = &process;
            break;
        }
        via.push_back(process.executableName());
    }

    const std::optional<std::string> run = script(launcher);
    std::optional<MCPClientIdentity> hostIdentity;
    if (host) {
        hostIdentity = identity(*host);
        // The host is checked before the launcher's own key, so when neither could be read the
        // reason names the host.
        if (hostIdentity->trust == MCPClientIdentity::Trust::unidentified) return *hostIdentity;
    }
    // A launcher whose build can't be told is no better than an unreadable app.
    const std::optional<std::string> key = launcherKey(launcher);
    if (!key) return MCPClientIdentity::unidentified(unreadable(launcher));

    // The file itself when it was found; else the text as typed, which means something only in
    // the folder it was typed in.
    std::string scriptKey;
    if (launcher.scriptFile) {
        scriptKey = "file:" + launcher.scriptFile->sha256 + ":" + launcher.scriptFile->path;
    } else {
        // "-" stands for a launcher with nothing to run, such as an interactive shell. The folder
        // keeps "node server.js" typed in /a apart from the same text typed in /b.
        scriptKey = run.value_or("-");
        if (launcher.workingDirectory) scriptKey += "|cwd:" + *launcher.workingDirectory;
    }
    MCPClientIdentity result;
    // With D1 and D2 as digests, a key reads
    // "launcher:exe:d1:/usr/bin/node|script:file:d2:/srv/app.js|host:none". Changing a word or
    // separator here gives these apps new keys, so decisions stored under the old ones no longer
    // match.
    result.key = text::lowercased("launcher:" + *key + "|script:" + scriptKey +
                                  "|host:" + (hostIdentity ? hostIdentity->key : std::string("none")));
    const std::optional<std::string> hostName =
        hostIdentity ? std::optional<std::string>(hostIdentity->displayName) : std::nullopt;
    result.displayName = displayName(run, hostName, launcher);
    result.trust = MCPClientIdentity::Trust::pathOnly;
    if (hostIdentity) {
        result.teamID = hostIdentity->teamID;
        result.signingID = hostIdentity->signingID;
    }
    result.executablePath = launcher.executablePath;
    result.scriptPath = run;
    result.via = std::move(via);
    result.hostApp = hostName;
    return result;
}

}  // namespace corvane::MCPClientIdentityResolver
