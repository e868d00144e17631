#pragma once
// The widget snapshot's file, widget-snapshot.json, in the folder that the app and the widgets
// share. The app replaces it whole and atomically; the widgets only read it, so the two
// processes need no lock.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Surfaces/WidgetSnapshot.h"

namespace corvane::WidgetSnapshotFile {

inline constexpr std::string_view fileName = "widget-snapshot.json";

// The shared folder: $XDG_DATA_HOME/Corvane/Shared (default ~/.local/share/Corvane/Shared).
std::filesystem::path defaultDirectory();
// The file inside `directory`.
std::filesystem::path url(const std::filesystem::path& directory);

// Creates the directory when missing (owner-only, never through a link in the app's folders),
// then replaces the file atomically (owner read and write only). The error names what failed; the old file stays as it was.
std::expected<void, std::string> write(const WidgetSnapshot& snapshot, const std::filesystem::path& directory);

// The snapshot in the directory's file; nothing when the file is missing, unreadable, not a
// snapshot, or written by a newer format. Never logs.
std::optional<WidgetSnapshot> read(const std::filesystem::path& directory);

}  // namespace corvane::WidgetSnapshotFile
