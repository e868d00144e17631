/*
 * Turns a chosen sound name into a desktop event and has the sound module play it. The name must
 * be on the offered list and map to an event ID before the module is loaded, and a miss at either
 * step ends silently.
 */
#include "Settings/qt/SoundPreview.h"

#include <algorithm>

#include "Kit/qt/AppModule.h"
#include "Settings/qt/SoundModule.h"
#include "Triage/NotificationSound.h"
#include "Triage/NotificationSoundTheme.h"

namespace corvane::SoundPreview {

void play(const std::string& sound) {
    const auto& offered = NotificationSound::systemSounds;
    if (std::find(offered.begin(), offered.end(), sound) == offered.end()) return;
    const auto event = NotificationSoundTheme::eventID(sound);
    if (!event) return;
    // libcanberra is loaded with the first preview, not at start.
    if (const auto* module = AppModule::load<SoundModule>("libcorvane_event_sounds.so", "corvane_sound_module"))
        module->play(event->c_str());
}

}  // namespace corvane::SoundPreview
