/*
 * Registers fallback values and carries older settings forward, all through the DefaultsDomain it
 * is given. The two migrations each store a value that makes a later start return early. A write
 * that fails is logged and not retried here, so that migration runs again at the next start.
 */
#include "Kit/core/AppDefaults.h"

#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"

namespace corvane {

namespace {

void write(DefaultsDomain& defaults, std::string_view key, const DefaultsDomain::Value& value) {
    if (auto written = defaults.set(key, value); !written) {
        Logger("app").error(std::string("couldn't write the setting ") + std::string(key) + ": " + written.error());
    }
}

}  // namespace

void AppDefaults::registerStoreDefaults(DefaultsDomain& defaults) { MailStore::registerDefaults(defaults); }

void AppDefaults::registerPreferenceDefaults(DefaultsDomain& defaults) {
    defaults.registerDefaults({
        {"widgetHideSubjects", false},
        {"spotlightIndexing", false},
        {"scriptMailAccess", false},
        {"backgroundHelperEnabled", false},
    });
}

void AppDefaults::migrateTheme(DefaultsDomain& defaults) {
    if (defaults.boolean(themeMigratedKey).value_or(false)) return;
    if (defaults.text(themeKey) == "paper") {
        if (auto removed = defaults.remove(themeKey); !removed) {
            Logger("app").error("couldn't remove the retired theme: " + removed.error());
        }
    }
    write(defaults, themeMigratedKey, true);
}

void AppDefaults::migrateLaunchDefaults(DefaultsDomain& defaults) {
    // Only the stored value counts: a registered default must not look like a choice.
    defaults.reload();
    if (defaults.boolean(aiWritingHelpKey).has_value()) return;
    // On a fresh install onboardingShownKey is absent, so false is stored. That stored false makes
    // later starts return above, even after onboardingShownKey has turned true.
    write(defaults, aiWritingHelpKey, defaults.boolean(onboardingShownKey).value_or(false));
}

}  // namespace corvane
