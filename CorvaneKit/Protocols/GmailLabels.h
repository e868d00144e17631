#pragma once
// Gmail labels as the server exposes them through X-GM-LABELS: reading a FETCH label list,
// nesting of label names, the command that adds or removes labels, and the capability test.
// Labels stay in server form (user labels in modified UTF-7, system labels with a backslash).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class IMAPValue;
class IMAPValueView;

namespace GmailLabels {

inline constexpr std::string_view attribute = "X-GM-LABELS";
inline constexpr std::string_view capability = "X-GM-EXT-1";

// The non-empty texts of the list's atoms and strings in server order (strings by the IMAP text
// rule: UTF-8, else Windows-1252); nothing for a value that is not a list.
std::vector<std::string> labels(const IMAPValue& listItems);
std::vector<std::string> labels(const IMAPValueView& listItems);

// The last non-empty level of a decoded name split at "/", or the whole name.
std::string leafName(std::string_view name);

// "UID STORE <set> +X-GM-LABELS.SILENT (...)" (or "-") with every label quoted in its modified
// UTF-7 form (which also encodes control characters, so no label can end the command early);
// nothing when no UID or no non-blank label remains.
std::optional<std::string> storeCommand(const std::vector<std::uint32_t>& uids, const std::vector<std::string>& labels,
                                        bool adding);

bool supportsLabels(const std::vector<std::string>& capabilities);

}  // namespace GmailLabels
}  // namespace corvane
