/*
 * Stores the snapshot as one JSON file in a given folder and loads it back, reporting write
 * failures as text and read failures as nothing.
 */
#include "Surfaces/WidgetSnapshotFile.h"

#include "Accounts/AccountStore.h"
#include "Support/AtomicFile.h"
#include "Support/FileContents.h"

namespace corvane::WidgetSnapshotFile {

std::filesystem::path defaultDirectory() { return AccountStore::defaultDirectory() / "Shared"; }

std::filesystem::path url(const std::filesystem::path& directory) { return directory / fileName; }

std::expected<void, std::string> write(const WidgetSnapshot& snapshot, const std::filesystem::path& directory) {
    if (auto made = AtomicFile::createFolders(directory, 0700); !made) return std::unexpected(made.error());
    // Encoding is finished before the file is touched, so a failure here has at most created the
    // folder.
    const auto text = encodeJson(snapshot);
    if (!text) return std::unexpected(text.error().description());
    // AtomicFile sets the mode 0600 itself, whatever the umask.
    return AtomicFile::write(url(directory), *text, 0600);
}

std::optional<WidgetSnapshot> read(const std::filesystem::path& directory) {
    const auto contents = readFileContents(url(directory));
    if (!contents) return std::nullopt;
    auto snapshot = decodeJson<WidgetSnapshot>(*contents);
    // Only a higher version is refused: with currentVersion at 1, a file marked 2 gives nothing,
    // while 1 or lower is accepted.
    if (!snapshot || snapshot->version > WidgetSnapshot::currentVersion) return std::nullopt;
    return std::move(*snapshot);
}

}  // namespace corvane::WidgetSnapshotFile
