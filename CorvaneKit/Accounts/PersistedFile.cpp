/*
 * Reads, writes and sets aside JSON files as raw bytes, and keeps an integer "schemaVersion" in
 * them. A load starts with readFile, which sorts the outcome into read, missing or unreadable; the
 * caller then picks keepNewer or keepPartial, which copy the file and leave it in place, or
 * setAsideUndecodable, which moves it away. All backups take their names from backupNames, and
 * FreeFileName looks for a free one. Saving goes through write, which makes the folder before it
 * replaces the file. Inside, system errors travel as errno numbers and become text or error codes
 * at the edges.
 */
#include "Accounts/PersistedFile.h"
#include "Support/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "Platform/Logger.h"
#include "Platform/SecureFileSystem.h"
#include "Support/AppFolders.h"
#include "Support/AtomicFile.h"
#include "Support/FileContents.h"
#include "Support/FreeFileName.h"

namespace corvane::PersistedFile {

namespace fs = std::filesystem;

namespace {

std::string systemMessage(int error) { return std::error_code(error, std::generic_category()).message(); }

// lstat does not follow a link at the end of the path, so a link whose target is gone still counts
// as something there, and readFile then reports it as unreadable and not as missing.
bool somethingAt(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// "yyyyMMdd-HHmmss" in UTC.
std::string stamp(Date now) {
    // floor goes to the earlier second for times before 1970 too, where a duration_cast would
    // round towards zero.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts {};
    ::gmtime_r(&time, &parts);
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted. The fixed widths make names
    // with the same base and tag sort by time.
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string fileName(const fs::path& file) { return file.filename().string(); }

// "-" in a log line means that no backup was made.
std::string backupName(const std::optional<fs::path>& backup) {
    return backup ? backup->filename().string() : std::string("-");
}

// Writes `bytes` to a new file at `target` (never replacing or following anything there, nor a
// link on the way to it in the app's folders).
int writeNew(const fs::path& target, std::string_view bytes) {
    // A bare file name has no parent path, so the current folder is opened for it. The file is
    // created, and removed after a failure, relative to this one descriptor, so both steps act on
    // the same folder even if it is renamed meanwhile.
    const auto folder = AppFolders::open(target.has_parent_path() ? target.parent_path() : fs::path("."));
    if (!folder) return folder.error().value();
    const std::string name = target.filename().string();
    // O_EXCL makes a name that is already taken fail with EEXIST instead of overwriting the file;
    // the number goes back to the name search in writeBackup.
    const int fd = ::openat(folder->fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    // A half-written file is removed, so that a backup name never stands for cut-off contents
    // after a reported failure.
    if (const int error = writeAll(fd, bytes); error != 0) {
        ::close(fd);
        ::unlinkat(folder->fd(), name.c_str(), 0);
        return error;
    }
    // close can still report a write error, so the backup counts as made only after it succeeds.
    // The errno is saved first because unlinkat may change it.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlinkat(folder->fd(), name.c_str(), 0);
        return error;
    }
    return 0;
}

// "{base}.{tag}-{yyyyMMdd-HHmmss}.{ext}", then with "-2", "-3"... before the extension.
FreeFileName::Candidate backupNames(const fs::path& file, std::string_view tag, Date now) {
    const fs::path folder = file.parent_path();
    const std::string name = fileName(file);
    // "accounts.v2.json" splits at its last dot into "accounts.v2" and "json". "accounts",
    // ".accounts" and "accounts." stay whole as the base and get the extension "json".
    std::string base = name;
    std::string ext = "json";
    // The last extension, as long as something stands before its dot.
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0 && dot + 1 < name.size()) {
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
    // The stamp is made once, so all candidates of one backup carry the same time and differ only
    // in the number. Everything is captured by value, the tag as a string of its own, because the
    // function outlives the arguments.
    return [folder, base, ext, tag = std::string(tag), when = stamp(now)](int k) {
        if (k == 1) return folder / fmt::format("{}.{}-{}.{}", base, tag, when, ext);
        return folder / fmt::format("{}.{}-{}-{}.{}", base, tag, when, k, ext);
    };
}

// Writes the bytes (a file's contents) to a fresh backup name of the file.
std::expected<fs::path, int> writeBackup(const fs::path& file, std::string_view bytes, std::string_view tag,
                                         Date now) {
    auto backup = FreeFileName::take(backupNames(file, tag, now), [bytes](const fs::path& target) {
        return std::error_code(writeNew(target, bytes), std::generic_category());
    });
    if (!backup) return std::unexpected(backup.error().value());
    return *backup;
}

// Copies the file (the bytes just read from it) to a fresh backup name; logs a failure.
std::optional<fs::path> copyAside(const fs::path& file, std::string_view bytes, std::string_view tag, Date now) {
    // The backup is made from the bytes in hand and not by reading the file again, so it holds
    // exactly what the caller judged even if the file has changed since.
    auto backup = writeBackup(file, bytes, tag, now);
    if (backup) return *backup;
    log(fmt::format("couldn't copy {} aside: {}", fileName(file), systemMessage(backup.error())));
    return std::nullopt;
}

// Moves the file to a fresh backup name without replacing anything there; logs a failure.
std::optional<fs::path> moveAside(const fs::path& file, std::string_view tag, Date now) {
    auto backup = FreeFileName::moveAside(file, backupNames(file, tag, now));
    if (backup) return *backup;
    log(fmt::format("couldn't move {} aside: {}", fileName(file), systemMessage(backup.error().value())));
    return std::nullopt;
}

}  // namespace

// Inserts the version as the first member by editing the text, so the other bytes, leading
// whitespace included, stay as they are. Text that does not start with an object, empty text
// included, and an object that already has an integer version come back unchanged.
std::string stampVersion(std::string_view bytes, std::int64_t version) {
    std::size_t brace = 0;
    while (brace < bytes.size() &&
           (bytes[brace] == ' ' || bytes[brace] == '\t' || bytes[brace] == '\n' || bytes[brace] == '\r'))
        ++brace;
    if (brace == bytes.size() || bytes[brace] != '{') return std::string(bytes);
    if (auto document = JsonDocument::parse(bytes); document && detail::probeVersion(*document))
        return std::string(bytes);

    // Looks past the whitespace for a closing brace, because a comma after the only member would
    // not be valid JSON. With version 3, {"a":1} becomes {"schemaVersion":3,"a":1} and { } becomes
    // {"schemaVersion":3 }.
    std::size_t next = brace + 1;
    while (next < bytes.size() &&
           (bytes[next] == ' ' || bytes[next] == '\t' || bytes[next] == '\n' || bytes[next] == '\r'))
        ++next;
    const bool empty = next < bytes.size() && bytes[next] == '}';
    std::string member = fmt::format("\"schemaVersion\":{}{}", version, empty ? "" : ",");
    std::string out;
    out.reserve(bytes.size() + member.size());
    out.append(bytes.substr(0, brace + 1));
    out.append(member);
    out.append(bytes.substr(brace + 1));
    return out;
}

std::expected<void, FileError> write(std::string_view bytes, const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (auto made = SecureFileSystem::createPrivateDirectory(folder); !made)
        return std::unexpected(FileError{made.error(), folder,
                                         fmt::format("couldn't create the folder of {}: {}", fileName(file),
                                                     made.error().message())});
    // The failure arrives as a message without a number, so the code is EIO whatever the cause;
    // the cause itself is in the text.
    if (auto written = AtomicFile::write(file, bytes, 0600); !written)
        return std::unexpected(FileError{std::error_code(EIO, std::generic_category()), file, written.error()});
    return {};
}

fs::path backupURL(const fs::path& file, std::string_view tag, Date now) {
    return FreeFileName::first(backupNames(file, tag, now));
}

// nullopt covers both bytes that do not parse and a document without a usable version, so it does
// not tell a caller that the JSON is broken.
std::optional<std::int64_t> version(std::string_view bytes) {
    auto document = JsonDocument::parse(bytes);
    if (!document) return std::nullopt;
    return detail::probeVersion(*document);
}

void log(std::string_view text) {
    static const Logger logger("storage");
    logger.error(text);
}

namespace detail {

RawFile readFile(const fs::path& file) {
    RawFile raw;
    auto contents = readFileContents(file);
    const int error = contents ? 0 : contents.error().value();
    if (contents) raw.bytes = std::move(*contents);
    if (error == 0) {
        raw.state = ReadState::read;
        return raw;
    }
    raw.bytes.clear();
    raw.error = error;
    // Asked only after the read has failed. A missing file is returned without a log line, but
    // raw.error is set in both cases, which copyFileAside relies on.
    if (!somethingAt(file)) {
        raw.state = ReadState::missing;
        return raw;
    }
    log(fmt::format("couldn't read {}: {}", fileName(file), systemMessage(error)));
    raw.state = ReadState::unreadable;
    return raw;
}

// A document that is not an object, an absent or null member and a value that is not an integer
// all count as having no version; stampVersion and stampedText then add one.
std::optional<std::int64_t> probeVersion(const JsonDocument& document) {
    const JsonReader reader = document.reader();
    if (!document.raw().is_object()) return std::nullopt;
    const std::optional<JsonReader> member = reader.member("schemaVersion");
    if (!member || member->isNull()) return std::nullopt;
    auto value = member->integer();
    if (!value) return std::nullopt;
    return *value;
}

std::expected<fs::path, std::error_code> copyFileAside(const fs::path& file, std::string_view tag, Date now) {
    RawFile raw = readFile(file);
    // readFile logs its own failure; the caller adds what it does about it.
    if (raw.state != ReadState::read) return std::unexpected(std::error_code(raw.error, std::generic_category()));
    // Calls writeBackup and not copyAside, which would log the failure and drop the error code
    // returned here.
    auto backup = writeBackup(file, raw.bytes, tag, now);
    if (!backup) return std::unexpected(std::error_code(backup.error(), std::generic_category()));
    return *backup;
}

// The file itself stays where it is. If the copy fails, the backup is empty and the text is the
// same, so callers must check the backup before they mention one.
Aside keepNewer(const fs::path& file, std::string_view bytes, Date now) {
    return Aside{copyAside(file, bytes, kTagNewer, now), "It was written by a newer version of Corvane."};
}

Aside keepPartial(const fs::path& file, std::string_view bytes, std::int64_t skipped, Date now) {
    Aside aside{copyAside(file, bytes, kTagCorrupt, now), {}};
    // Logged after the copy so that the line can name the backup; a failed copy has already logged
    // its own reason.
    log(fmt::format("{}: {} entries couldn't be read; backup at {}", fileName(file), skipped,
                    backupName(aside.backup)));
    aside.text = skipped == 1 ? std::string("One entry couldn't be read.")
                              : fmt::format("{} entries couldn't be read.", skipped);
    return aside;
}

Aside setAsideUndecodable(const fs::path& file, std::string_view error, std::optional<std::int64_t> version,
                          std::int64_t supportedVersion, Date now) {
    // Moving, unlike the copies above, frees the file's own name. If the move fails, the file
    // stays in place and the backup is empty.
    Aside aside{moveAside(file, kTagCorrupt, now), {}};
    log(fmt::format("{} couldn't be decoded ({}); moved to {}", fileName(file), error, backupName(aside.backup)));
    // An unknown version counts as 0. With a supported version of 3, a file marked 4 is called
    // newer, while one marked 3 or not marked at all is called damaged.
    aside.text = version.value_or(0) > supportedVersion ? "It was written by a newer version of Corvane."
                                                        : "The file is damaged or in an unknown format.";
    return aside;
}

JsonResult<std::string> stampedText(const JsonDocument& document, std::int64_t version) {
    auto text = document.text();
    if (!text) return text;
    // The encoder's own integer "schemaVersion" stays; otherwise the version goes first.
    if (!document.raw().is_object() || probeVersion(document)) return text;
    const bool empty = document.raw().empty();
    std::string out;
    // The quoted key, its colon and the comma take 17 characters, which leaves room for a version
    // of seven digits; a longer one only costs another allocation.
    out.reserve(text->size() + 24);
    out += '{';
    out += fmt::format("\"schemaVersion\":{}{}", version, empty ? "" : ",");
    // Copies from index 1 because the opening brace has already been written. This relies on the
    // encoded text starting with the brace itself, without whitespace before it.
    out.append(*text, 1);
    return out;
}

}  // namespace detail

}  // namespace corvane::PersistedFile
