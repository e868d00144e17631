#pragma once
// The settings the app registers and migrates once at start, over the defaults domain it shares
// with the background helper. Registered values answer for absent keys and are never written.
#include <string_view>

namespace corvane {

class DefaultsDomain;

struct AppDefaults {
    static constexpr std::string_view showMenuBarExtra = "showMenuBarExtra";
    static constexpr std::string_view themeMigratedKey = "corvane.retheme.migrated.v1";
    static constexpr std::string_view themeKey = "tandrel.theme";
    static constexpr std::string_view onboardingShownKey = "corvane.onboardingShown";
    static constexpr std::string_view aiWritingHelpKey = "aiWritingHelp";

    // The store's nine settings: conversation view, notifications, badge, split inbox, undo-send
    // delay, bubble conversation, the panel icon, thread summaries, follow-up notices.
    static void registerStoreDefaults(DefaultsDomain& defaults);
    // The settings window's three: widget subjects, desktop search, background helper.
    static void registerPreferenceDefaults(DefaultsDomain& defaults);
    // Once per install: a theme id of "paper" (retired) is removed; the flag is set either way.
    static void migrateTheme(DefaultsDomain& defaults);
    // Writing help starts on for people who went through the welcome window before the setting
    // existed, off for everyone else; a stored choice is kept.
    static void migrateLaunchDefaults(DefaultsDomain& defaults);
};

}  // namespace corvane
