#include "Settings/qt/SoundPreview.h"

#include <canberra.h>

#include <algorithm>

#include "Triage/NotificationSound.h"
#include "Triage/NotificationSoundTheme.h"

namespace corvane::SoundPreview {

namespace {

// One context for the app's life: made on the first preview, kept for the next.
ca_context* previewContext() {
    static ca_context* context = [] {
        ca_context* made = nullptr;
        if (ca_context_create(&made) != CA_SUCCESS) return static_cast<ca_context*>(nullptr);
        ca_context_change_props(made, CA_PROP_APPLICATION_NAME, "Corvane", nullptr);
        return made;
    }();
    return context;
}

}  // namespace

void play(const std::string& sound) {
    const auto& offered = NotificationSound::systemSounds;
    if (std::find(offered.begin(), offered.end(), sound) == offered.end()) return;
    const auto event = NotificationSoundTheme::eventID(sound);
    ca_context* context = previewContext();
    if (!event || context == nullptr) return;
    // A new preview cuts the last one short.
    ca_context_cancel(context, 1);
    ca_context_play(context, 1, CA_PROP_EVENT_ID, event->c_str(), CA_PROP_EVENT_DESCRIPTION, "Sound preview", nullptr);
}

}  // namespace corvane::SoundPreview
