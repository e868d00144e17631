#pragma once
// What the sound preview asks of its module: libcanberra, loaded when a sound is first previewed.
namespace corvane {

struct SoundModule {
    // Plays the freedesktop sound theme's event `event` once, cutting the last preview short.
    void (*play)(const char* event);
};

}  // namespace corvane

extern "C" const corvane::SoundModule* corvane_sound_module();
