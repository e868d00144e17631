/*
 * Pairs snapshots, read from the shared folder or taken from the sample, with the time given by
 * the injected clock. Both entry calls that need the file go through loadSnapshot(), which turns a
 * failed read into an empty snapshot.
 */
#include "core/SnapshotProvider.h"

#include <utility>

#include "Surfaces/WidgetSnapshotFile.h"

namespace corvane {

SnapshotProvider::SnapshotProvider(std::optional<std::filesystem::path> container, Now now)
    : container_(std::move(container)), now_(std::move(now)) {}

SnapshotProvider SnapshotProvider::standard() {
    return SnapshotProvider(WidgetSnapshotFile::defaultDirectory(), [] { return corvane::currentDate(); });
}

SnapshotEntry SnapshotProvider::placeholder() const { return {now_(), WidgetSnapshot::preview()}; }

SnapshotEntry SnapshotProvider::snapshot(bool isPreview) const {
    const Date now = now_();
    return {now, isPreview ? WidgetSnapshot::preview() : loadSnapshot()};
}

SnapshotTimeline SnapshotProvider::timeline() const {
    // One clock reading serves both dates, so the reload falls exactly 3600 seconds after the
    // entry.
    const Date now = now_();
    return {{{now, loadSnapshot()}}, now + reloadInterval};
}

WidgetSnapshot SnapshotProvider::loadSnapshot() const {
    if (!container_) return WidgetSnapshot::empty();
    auto snapshot = WidgetSnapshotFile::read(*container_);
    return snapshot ? std::move(*snapshot) : WidgetSnapshot::empty();
}

}  // namespace corvane
