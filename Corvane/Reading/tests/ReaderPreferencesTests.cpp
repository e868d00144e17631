/*
 * Checks how stored text settings become the reader's dark mail mode and body font. Values are
 * written to a DefaultsDomain in a temporary folder and read back through ReaderPreferences, which
 * takes the domain as a pointer that may be null.
 */
#include "Reading/core/ReaderPreferences.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

// The reader takes the Reading pane's choices: each stored mode as it stands, anything else (or
// nothing) adapt; serif only for exactly "serif".
TEST(ReaderPreferences, TheStoredModeAndFontReachTheReader) {
    // The random part of the name keeps parallel or repeated runs from sharing a settings file.
    const auto folder = std::filesystem::temp_directory_path() / ("reader-prefs-" + Uuid::random().string());
    std::filesystem::create_directories(folder);
    DefaultsDomain defaults(folder / "Defaults.json");
    EXPECT_EQ(ReaderPreferences::darkMailMode(nullptr), DarkMailMode::adapt);
    EXPECT_EQ(ReaderPreferences::darkMailMode(&defaults), DarkMailMode::adapt);
    EXPECT_EQ(ReaderPreferences::bodyFont(&defaults), ReaderDocument::BodyFont::system);
    const struct {
        const char* stored;
        DarkMailMode mode;
    } modes[] = {{"alwaysDark", DarkMailMode::alwaysDark},
                 {"alwaysLight", DarkMailMode::alwaysLight},
                 {"adapt", DarkMailMode::adapt},
                 {"AlwaysDark", DarkMailMode::adapt}};
    // Each row overwrites the same key. "AlwaysDark" differs from a known mode only in its
    // capital, so it shows that the match is exact.
    for (const auto& row : modes) {
        defaults.set("readerDarkMailMode", std::string(row.stored));
        EXPECT_EQ(ReaderPreferences::darkMailMode(&defaults), row.mode) << row.stored;
    }
    defaults.set("readerBodyFont", std::string("serif"));
    EXPECT_EQ(ReaderPreferences::bodyFont(&defaults), ReaderDocument::BodyFont::serif);
    // Written over a working "serif", so the return to system comes from the new value and not
    // from a missing key.
    defaults.set("readerBodyFont", std::string("Serif"));
    EXPECT_EQ(ReaderPreferences::bodyFont(&defaults), ReaderDocument::BodyFont::system);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvane
