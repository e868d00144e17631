/*
 * Locates, reads and replaces the JSON file that holds the mail accounts. The loads and the check
 * before a save decode with the same options that a save encodes with. A save goes through in a
 * fixed order: private folder, check of the existing file, encoding, then the atomic write, so a
 * refusal or an encoding error comes before the file is touched.
 */
#include "Accounts/AccountStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>

#include "Platform/SecureFileSystem.h"
#include "Support/AtomicFile.h"
#include "Support/FileContents.h"

namespace corvane {

namespace fs = std::filesystem;

namespace {

// An unset, empty or relative value counts as absent, so the folder never depends on the current
// working directory.
std::optional<fs::path> absoluteEnvironmentPath(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return fs::path(value);
}

enum class FileState { missing, accounts, unreadable };

// Whether saving over the file would lose accounts: it is missing, or it reads as an account
// list, or neither.
FileState inspect(const fs::path& file) {
    // Decoding is all or nothing: one bad record makes the whole file unreadable and blocks
    // saving, while a valid empty list counts as accounts and may be replaced.
    PersistedFile::detail::RawFile raw = PersistedFile::detail::readFile(file);
    if (raw.state == PersistedFile::detail::ReadState::missing) return FileState::missing;
    if (raw.state == PersistedFile::detail::ReadState::unreadable) return FileState::unreadable;
    return decodeJson<std::vector<MailAccount>>(raw.bytes, AccountStore::fileOptions()) ? FileState::accounts
                                                                                         : FileState::unreadable;
}

}  // namespace

fs::path AccountStore::defaultDirectory() {
    if (auto data = absoluteEnvironmentPath("XDG_DATA_HOME")) return *data / "Corvane";
    if (auto home = absoluteEnvironmentPath("HOME")) return *home / ".local" / "share" / "Corvane";
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* result = nullptr;
    // A return of 0 with a null result means that the user has no entry, so both are checked. The
    // pw_dir text lies in buffer and is copied into the path before buffer goes away.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] == '/')
        return fs::path(result->pw_dir) / ".local" / "share" / "Corvane";
    std::error_code ec;
    fs::path temporary = fs::temp_directory_path(ec);
    if (ec) temporary = "/tmp";
    return temporary / "Corvane";
}

AccountStore::AccountStore(const fs::path& directory) : fileURL_(directory / "accounts.json") {}

JsonOptions AccountStore::fileOptions() {
    return JsonOptions{.dates = JsonDateCoding::iso8601, .pretty = true, .escapeSlashes = true};
}

// An empty result may mean no file, a damaged file or no accounts. Saving that empty list can't
// wipe a damaged file, because save() inspects the file again itself.
std::vector<MailAccount> AccountStore::load() const {
    const auto bytes = readFileContents(fileURL_);
    if (!bytes) return {};
    auto accounts = decodeJson<std::vector<MailAccount>>(*bytes, fileOptions());
    if (!accounts) return {};
    return std::move(*accounts);
}

PersistedFile::Load<std::vector<MailAccount>> AccountStore::loadChecked(Date now) const {
    return PersistedFile::load<std::vector<MailAccount>>(
        fileURL_, PersistedFile::Decoder<std::vector<MailAccount>>{fileOptions(), {}}, 1, now);
}

std::expected<void, FileError> AccountStore::save(const std::vector<MailAccount>& accounts) const {
    const fs::path folder = fileURL_.parent_path();
    if (auto made = SecureFileSystem::createPrivateDirectory(folder); !made)
        return std::unexpected(
            FileError{made.error(), folder, fmt::format("couldn't create the folder of accounts.json: {}",
                                                        made.error().message())});
    // A missing file passes this check, which lets the first save create it.
    if (inspect(fileURL_) == FileState::unreadable)
        return std::unexpected(FileError{std::make_error_code(std::errc::permission_denied), fileURL_,
                                         "accounts.json couldn't be read, so it isn't overwritten."});
    auto text = encodeJson(accounts, fileOptions());
    // The error code stays empty here, so callers must go by the failed result and its message,
    // not by the code.
    if (!text) return std::unexpected(FileError{{}, fileURL_, text.error().description()});
    // The write reports its failure as text only; io_error stands for every cause.
    if (auto written = AtomicFile::write(fileURL_, *text, SecureFileSystem::defaultFileMode()); !written)
        return std::unexpected(
            FileError{std::make_error_code(std::errc::io_error), fileURL_, written.error()});
    return {};
}

}  // namespace corvane
