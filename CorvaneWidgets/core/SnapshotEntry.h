#pragma once
// One timeline entry: the snapshot the widgets draw and the moment it was made, which is also
// the reference time the inbox widget words message dates against.
#include <vector>

#include "Support/Date.h"
#include "Surfaces/WidgetSnapshot.h"

namespace corvane {

struct SnapshotEntry {
    Date date{};
    WidgetSnapshot snapshot;
    friend bool operator==(const SnapshotEntry&, const SnapshotEntry&) = default;
};

// A timeline: its entries and when the host should ask for the next one.
struct SnapshotTimeline {
    std::vector<SnapshotEntry> entries;
    Date reloadAfter{};
};

}  // namespace corvane
