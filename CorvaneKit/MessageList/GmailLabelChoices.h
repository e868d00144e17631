#pragma once
// The label picker's rows for the typed text, and whether that text may become a new label.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MessageList/GmailLabelChoice.h"

namespace corvane::GmailLabelChoices {

// One row per name containing the query (case and diacritics aside), with its state over the
// selected messages. A blank query lists every name, labels already on a message first.
std::vector<GmailLabelChoice> choices(const std::vector<std::string>& names,
                                      const std::vector<MessageSummary>& messages, std::string_view query);

// The trimmed text when the picker may offer to create it: 1 to 225 characters, not a name on
// offer (case aside), no system word, "inbox" or Gmail system folder, no leading, trailing or
// doubled "/", no forbidden character.
std::optional<std::string> newLabelName(std::string_view typed, const std::vector<std::string>& existing);

// A control or format character (Cc, Cf), a double quote or a backslash.
bool hasForbiddenCharacter(std::string_view text);

}  // namespace corvane::GmailLabelChoices
