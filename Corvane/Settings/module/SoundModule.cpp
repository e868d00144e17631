// The sound preview's module: the desktop's event sounds through libcanberra, loaded when a sound
// is first previewed.
#include "Settings/qt/SoundModule.h"

#include <canberra.h>

namespace corvane {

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

void playEvent(const char* event) {
    ca_context* context = previewContext();
    if (context == nullptr) return;
    ca_context_cancel(context, 1);
    ca_context_play(context, 1, CA_PROP_EVENT_ID, event, CA_PROP_EVENT_DESCRIPTION, "Sound preview", nullptr);
}

constexpr SoundModule soundModule{.play = playEvent};

}  // namespace

}  // namespace corvane

extern "C" __attribute__((visibility("default"))) const corvane::SoundModule* corvane_sound_module() {
    return &corvane::soundModule;
}
