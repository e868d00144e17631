// The sound preview plays through the desktop's event sounds, whose library comes with the first
// sound previewed: neither the app's sound module nor libcanberra is mapped before, and choosing no
// sound loads neither.
#include "Settings/qt/SoundPreview.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Kit/tests/QtTestApp.h"

namespace corvane {
namespace {

std::string mappedFiles() {
    std::ifstream maps("/proc/self/maps");
    return std::string(std::istreambuf_iterator<char>(maps), {});
}

TEST(SoundPreview, TheDesktopsEventSoundsLoadWithTheFirstSoundPreviewed) {
    test::qtApp();
    SoundPreview::play("none");
    SoundPreview::play("default");
    for (const auto* library : {"libcorvane_event_sounds.so", "libcanberra"})
        EXPECT_EQ(mappedFiles().find(library), std::string::npos) << library;

    SoundPreview::play("Glass");
    const auto mapped = mappedFiles();
    for (const auto* library : {"libcorvane_event_sounds.so", "libcanberra"})
        EXPECT_NE(mapped.find(library), std::string::npos) << library;
}

}  // namespace
}  // namespace corvane
