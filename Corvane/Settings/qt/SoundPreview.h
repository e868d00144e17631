#pragma once
// Plays one of the offered notification sounds once, as the desktop plays event sounds (the
// freedesktop sound theme through libcanberra), so that a person hears what they chose.
#include <string>

namespace corvane::SoundPreview {

// Nothing for "default" and "none", or when the desktop has no event sounds.
void play(const std::string& sound);

}  // namespace corvane::SoundPreview
