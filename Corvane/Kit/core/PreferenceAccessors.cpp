/*
 * Reads and writes single settings in a defaults domain that the caller passes in, keeping no
 * state of its own. Reads turn a missing value into a default, and writes ignore the result of
 * storing. The dictionary functions hand their work to BoundedDefaults.
 */
#include "Kit/core/PreferenceAccessors.h"

#include <algorithm>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "MailStore/core/BoundedDefaults.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"

namespace corvane::PreferenceAccessors {

bool isCodeTidyEnabled(const DefaultsDomain& defaults, const Uuid& account) {
    const auto ids = defaults.texts(codeTidyAccountsKey).value_or(std::vector<std::string>{});
    // Accounts are matched by their exact text form, the same one the setter stores.
    return std::find(ids.begin(), ids.end(), account.string()) != ids.end();
}

void setCodeTidyEnabled(DefaultsDomain& defaults, bool on, const Uuid& account) {
    const auto stored = defaults.texts(codeTidyAccountsKey).value_or(std::vector<std::string>{});
    // Going through a set gives the sorted, duplicate-free list, and makes adding a present
    // account or removing an absent one harmless. The whole list is written back either way.
    std::set<std::string> ids(stored.begin(), stored.end());
    if (on)
        ids.insert(account.string());
    else
        ids.erase(account.string());
    (void)defaults.set(codeTidyAccountsKey, std::vector<std::string>(ids.begin(), ids.end()));
}

// An absent value is an empty optional, which never equals "serif".
bool readerBodyFontPreference(const DefaultsDomain& defaults) { return defaults.text(readerBodyFontKey) == "serif"; }

ComposeFormat preferredComposeFormat(const DefaultsDomain& defaults) {
    const auto stored = defaults.text(composeFormatKey);
    if (stored == "plain") return ComposeFormat::plain;
    if (stored == "markdown") return ComposeFormat::markdown;
    return ComposeFormat::rich;
}

void setPreferredComposeFormat(DefaultsDomain& defaults, ComposeFormat format) {
    (void)defaults.set(composeFormatKey, std::string(format.rawValue()));
}

std::map<std::string, std::string> boundedDefaultsEntries(const DefaultsDomain& defaults, std::string_view defaultsKey) {
    return BoundedDefaults::entries(defaults, defaultsKey);
}

void setBoundedDefaultsEntry(DefaultsDomain& defaults, const std::optional<std::string>& value, std::string_view entryKey,
                             std::string_view defaultsKey) {
    BoundedDefaults::setEntry(defaults, value, entryKey, defaultsKey);
}

}  // namespace corvane::PreferenceAccessors
