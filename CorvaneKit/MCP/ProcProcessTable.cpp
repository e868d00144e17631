/*
 * Reads facts about a process from the files and links under a proc root: its parent, start time
 * and command line, the digest of the image it runs, and the script it was given. Small parsers
 * take the text apart, and one shared routine hashes an open file for both digest methods. A
 * snapshot needs the process's stat file and the boot time and gives nothing without them, while
 * an unreadable command line or working directory just leaves that part empty. The root path is
 * the only state; each call reads afresh.
 */
#include "MCP/ProcProcessTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>

#include "Support/FileContents.h"
#include "Support/Hex.h"
#include "Support/SHA256.h"
#include "Support/Text.h"

namespace corvane {

namespace {
constexpr std::size_t kMaxArguments = 64;
constexpr std::size_t kMaxArgumentBytes = 1'048'575;
// A script bigger than this isn't read to identify it.
constexpr off_t kMaxScriptBytes = 256 * 1024 * 1024;

template <class T>
std::optional<T> number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number that fits T. from_chars stops without an error at the
    // first character it can't use, so "12x" is caught only by comparing the end; "" and " 12"
    // already fail with an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The fields of /proc/PID/stat after the command name, which may itself hold spaces and
// parentheses: everything after the last ")".
std::vector<std::string_view> statFields(std::string_view stat) {
    // The views point into the caller's text, which must outlive them. For "7 (a) b) S 1 9\n" the
    // search from the right gives S, 1 and 9.
    std::vector<std::string_view> fields;
    const std::size_t close = stat.rfind(')');
    if (close == std::string_view::npos) return fields;
    std::string_view rest = stat.substr(close + 1);
    while (!rest.empty()) {
        const std::size_t start = rest.find_first_not_of(" \n");
        // Only the file's closing newline is left, so there is no further field.
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        const std::size_t end = rest.find_first_of(" \n");
        fields.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end);
    }
    return fields;
}

// Runs from the first "(" to the last ")", so "42 (my (x)) S" gives "my (x)". Empty when the
// parentheses are missing or out of order.
std::string commandName(std::string_view stat) {
    const std::size_t open = stat.find('(');
    const std::size_t close = stat.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
    return text::repairUtf8(stat.substr(open + 1, close - open - 1));
}

// Seconds since 1970 at which the machine booted (the "btime" line of /proc/stat).
std::optional<std::uint64_t> bootTime(const std::filesystem::path& root) {
    const auto stat = readFileContents(root / "stat");
    if (!stat) return std::nullopt;
    const std::string_view text = *stat;
    // The leading newline ties the match to the start of a line; the 7 skipped below is the length
    // of this whole pattern, newline included.
    const std::size_t at = text.find("\nbtime ");
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = text.substr(at + 7);
    return number<std::uint64_t>(rest.substr(0, rest.find('\n')));
}

std::optional<std::string> readLink(const std::filesystem::path& link) {
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    // readlink cuts a long target without saying so and adds no terminating NUL. A result that
    // fills the buffer may be cut, so it counts as a failure rather than passing for a shorter
    // path.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return std::nullopt;
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}
}  // namespace

ProcProcessTable::ProcProcessTable(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<MCPProcessSnapshot> ProcProcessTable::snapshot(std::int32_t pid) const {
    if (pid < 1) return std::nullopt;
    const std::filesystem::path folder = root_ / std::to_string(pid);
    const auto stat = readFileContents(folder / "stat");
    if (!stat) return std::nullopt;
    // state is the first field after the name, ppid the second, starttime the twentieth.
    const std::vector<std::string_view> fields = statFields(*stat);
    // Index 19 is the highest one read below, so twenty fields make every access valid.
    if (fields.size() < 20) return std::nullopt;
    const auto parent = number<std::int32_t>(fields[1]);
    const auto ticks = number<std::uint64_t>(fields[19]);
    const auto boot = bootTime(root_);
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (!parent || !ticks || !boot || ticksPerSecond <= 0) return std::nullopt;

    MCPProcessSnapshot process;
    process.pid = pid;
    process.parentPID = *parent;
    const auto perSecond = static_cast<std::uint64_t>(ticksPerSecond);
    // Microseconds since 1970. Whole seconds and leftover ticks are converted apart, which keeps
    // the products small without losing the fraction. With a boot time of 1700000000, 12345 ticks
    // and 100 ticks per second, 123 seconds and 45 ticks (450000 microseconds) give
    // 1700000123450000.
    process.startTime =
        *boot * 1'000'000 + *ticks / perSecond * 1'000'000 + *ticks % perSecond * 1'000'000 / perSecond;
    // When the exe link can't be read, this holds the bare command name instead of a path, so it
    // need not begin with "/".
    process.executablePath = readLink(folder / "exe").value_or(commandName(*stat));
    process.workingDirectory = readLink(folder / "cwd");

    // A command line over the byte limit is dropped whole, leaving no arguments, whereas one with
    // too many arguments keeps its first 64.
    if (const auto cmdline = readFileContents(folder / "cmdline");
        cmdline && !cmdline->empty() && cmdline->size() <= kMaxArgumentBytes) {
        std::string_view rest = *cmdline;
        while (!rest.empty() && process.arguments.size() < kMaxArguments) {
            // Each argument ends in a NUL. "a\0\0b\0" gives "a", "" and "b": empty arguments keep
            // their place, and the last NUL adds none because nothing remains after it.
            const std::size_t end = rest.find('\0');
            process.arguments.push_back(text::repairUtf8(rest.substr(0, end)));
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    }
    return process;
}

namespace {
// The SHA-256 of what `fd` reads, closing it; nullopt on a read error.
std::optional<std::string> digestOf(int fd) {
    SHA256::Hasher hasher;
    std::array<std::uint8_t, 65536> buffer{};
    for (;;) {
        // Hashes piece by piece, so memory use doesn't grow with the file. A read interrupted by a
        // signal (EINTR) is simply tried again.
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            hasher.update(std::span(buffer.data(), static_cast<std::size_t>(n)));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    const SHA256::Digest digest = hasher.finish();
    return hexBytes(digest, HexCase::lower);
}
}  // namespace

std::optional<std::string> ProcProcessTable::executableSHA256(std::int32_t pid) const {
    if (pid < 1) return std::nullopt;
    // The link opens the image the process runs, even when its file was replaced or deleted.
    const std::filesystem::path exe = root_ / std::to_string(pid) / "exe";
    const int fd = ::open(exe.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return digestOf(fd);
}

std::optional<MCPProcessSnapshot::ScriptFile> ProcProcessTable::scriptFile(std::int32_t pid,
                                                                            std::string_view argument) const {
    // A NUL inside the argument would end the path early at c_str() and open a different file from
    // the one named.
    if (pid < 1 || argument.empty() || argument.find('\0') != std::string_view::npos) return std::nullopt;
    // A relative script is the launcher's: through its working directory, whatever ours is.
    const std::filesystem::path named = argument.starts_with('/')
                                            ? std::filesystem::path(argument)
                                            : root_ / std::to_string(pid) / "cwd" / std::filesystem::path(argument);
    // Never blocks on a pipe or a device: only a regular file is read.
    const int fd = ::open(named.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Checked on the open descriptor, not the path, so the file checked is the file hashed even if
    // the name is pointed elsewhere meanwhile. A file of exactly the maximum size still passes.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxScriptBytes) {
        ::close(fd);
        return std::nullopt;
    }
    // The real path of the file opened, links and ".." resolved.
    const auto real = readLink(std::filesystem::path("/proc/self/fd") / std::to_string(fd));
    // This must come before the hashing, which closes the descriptor and with it the link. It
    // looks in our own /proc entry rather than under root_, since the descriptor is ours.
    if (!real || !real->starts_with('/')) {
        ::close(fd);
        return std::nullopt;
    }
    // digestOf closes fd on success and failure alike, so neither return below may close it again.
    auto digest = digestOf(fd);
    if (!digest) return std::nullopt;
    return MCPProcessSnapshot::ScriptFile{*real, std::move(*digest)};
}

}  // namespace corvane
