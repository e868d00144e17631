/*
 * Holds one process-wide function that open passes the draft to; set replaces the earlier one, and
 * setting an empty function makes open return false again.
 */
#include "Kit/qt/ComposeDraftOpener.h"

namespace corvane::ComposeDraftOpener {

namespace {

std::function<void(const ComposeDraft&)>& draftOpener() {
    static std::function<void(const ComposeDraft&)> open;
    return open;
}

}  // namespace

void set(std::function<void(const ComposeDraft&)> open) { draftOpener() = std::move(open); }

bool open(const ComposeDraft& draft) {
    if (!draftOpener()) return false;
    draftOpener()(draft);
    return true;
}

}  // namespace corvane::ComposeDraftOpener
