/*
 * Compares the setting with the login item's present status and acts where the two disagree, so a
 * repeated call with nothing changed does nothing.
 */
#include "Shell/core/HelperLoginItem.h"

#include <system_error>

#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"
#include "Platform/LoginItem.h"

namespace corvane {

std::filesystem::path HelperLoginItem::helperExecutable(const std::filesystem::path& appExecutable) {
    const auto folder = appExecutable.parent_path();
    std::error_code error;
    if (auto beside = folder / "Corvane_Helper"; std::filesystem::is_regular_file(beside, error)) return beside;
    // For /b/app/Corvane this gives /b/Corvane_Helper/Corvane_Helper; the path is returned without
    // testing that it exists.
    return folder.parent_path() / "Corvane_Helper" / "Corvane_Helper";
}

void HelperLoginItem::reconcile(const DefaultsDomain& defaults, const std::filesystem::path& helperExecutable,
                                const std::filesystem::path& configHome) {
    const LoginItem item(helperExecutable, configHome);
    // A setting that was never written counts as off, so an entry still registered is then
    // removed.
    const bool wanted = defaults.boolean(settingKey).value_or(false);
    const auto status = item.status();
    if (wanted && status == LoginItem::Status::notRegistered) {
        if (auto registered = item.registerItem(); !registered) Logger("app").error(registered.error());
    } else if (!wanted && status != LoginItem::Status::notRegistered) {
        if (auto removed = item.unregisterItem(); !removed) Logger("app").error(removed.error());
    }
}

}  // namespace corvane
