#pragma once
// The settings read and written in more than one place, each with its one key, stored form,
// default and fallback. A stored value of another type reads as absent; nothing here reports an
// error.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Accounts/ComposeFormat.h"
#include "MailStore/core/BoundedDefaults.h"

namespace corvane {

class DefaultsDomain;
class Uuid;

namespace PreferenceAccessors {

inline constexpr std::string_view codeTidyAccountsKey = "readerCodeTidyAccounts";
inline constexpr std::string_view readerBodyFontKey = "readerBodyFont";
inline constexpr std::string_view rememberIdentityKey = "composeRememberIdentity";
inline constexpr std::string_view composeFormatKey = "composeFormat";
inline constexpr std::string_view inviteEventsKey = "readerInviteEvents";
inline constexpr std::string_view inviteResponsesKey = "readerInviteResponses";
// Entries a bounded dictionary keeps at most.
inline constexpr std::size_t boundedEntryLimit = BoundedDefaults::entryLimit;

// Whether the account's verification-code mail is tidied away after a code is copied.
bool isCodeTidyEnabled(const DefaultsDomain& defaults, const Uuid& account);
// Adds or removes the account; the stored list stays sorted and without duplicates.
void setCodeTidyEnabled(DefaultsDomain& defaults, bool on, const Uuid& account);

// True exactly when "serif" is stored.
bool readerBodyFontPreference(const DefaultsDomain& defaults);

// "plain" and "markdown" give those formats; anything else, or nothing, rich.
ComposeFormat preferredComposeFormat(const DefaultsDomain& defaults);
void setPreferredComposeFormat(DefaultsDomain& defaults, ComposeFormat format);

// Sets (or with no value removes) one entry of a dictionary of texts kept under `defaultsKey`,
// stored as the data of a JSON object. Past the limit one other entry goes, the one whose key
// sorts first: the entry just stored always stays.
void setBoundedDefaultsEntry(DefaultsDomain& defaults, const std::optional<std::string>& value, std::string_view entryKey,
                             std::string_view defaultsKey);
// The dictionary as stored; empty when absent or not a dictionary of texts.
std::map<std::string, std::string> boundedDefaultsEntries(const DefaultsDomain& defaults, std::string_view defaultsKey);

}  // namespace PreferenceAccessors

}  // namespace corvane
