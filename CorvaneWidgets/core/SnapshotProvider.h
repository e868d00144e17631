#pragma once
// The timeline source all three widgets share. It keeps nothing between calls: every timeline
// reads the snapshot file anew, and any failure (no shared folder, no file, a file that does not
// decode or comes from a newer app) gives the empty snapshot, which the views show as the
// no-accounts notice.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/SnapshotEntry.h"

namespace corvane {

class SnapshotProvider {
public:
    using Now = std::function<Date()>;

    static constexpr std::chrono::seconds reloadInterval{3600};

    // `container` is the folder shared with the app (none when it cannot be found); `now` reads
    // the wall clock.
    SnapshotProvider(std::optional<std::filesystem::path> container, Now now);

    // The shared folder of this user ($XDG_DATA_HOME/Corvane/Shared) and the system clock.
    static SnapshotProvider standard();

    // Sample content dated now; never touches the file system.
    SnapshotEntry placeholder() const;
    // An entry dated now: the sample content for the gallery, else the file's snapshot.
    SnapshotEntry snapshot(bool isPreview) const;
    // One entry dated now with the file's snapshot; the next timeline is due an hour later.
    SnapshotTimeline timeline() const;
    // The file's snapshot, or the empty one on any failure.
    WidgetSnapshot loadSnapshot() const;

    const std::optional<std::filesystem::path>& container() const { return container_; }

private:
    std::optional<std::filesystem::path> container_;
    Now now_;
};

}  // namespace corvane
