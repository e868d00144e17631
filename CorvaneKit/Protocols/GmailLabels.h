#pragma once
// Gmail labels as the server exposes them through X-GM-LABELS: reading a FETCH label list, the
// labels a message shows, nesting of label names, the arguments that add or remove labels, and
// the capability test. Labels stay in server form (user labels in modified UTF-7, system labels
// with a backslash); decoding happens only for display and comparison.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MIME/MailError.h"
#include "Protocols/IMAPArg.h"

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

// The decoded user labels of a message in order, without system labels, repeats (exact) and the
// one equal to `excluding` ignoring case (the folder being shown).
std::vector<std::string> displayLabels(const std::vector<std::string>& labels,
                                       const std::optional<std::string>& excluding);

// The last non-empty level of a decoded name split at "/", or the whole name.
std::string leafName(std::string_view name);
// Everything before the last "/" (possibly empty); nothing when the name holds no "/".
std::optional<std::string> parentName(std::string_view name);

// "UID STORE <set> +X-GM-LABELS.SILENT" (or "-") and the list of labels, each in its modified
// UTF-7 form as a quoted string (or literal), never spliced into the command line. Nothing when
// no UID or no non-blank label remains. A label holding CR, LF or NUL fails the whole change
// with MailError::ProtocolError, whatever else is given.
std::expected<std::optional<std::vector<IMAPArg>>, MailError> storeCommand(const std::vector<std::uint32_t>& uids,
                                                                           const std::vector<std::string>& labels,
                                                                           bool adding);

bool supportsLabels(const std::vector<std::string>& capabilities);

}  // namespace GmailLabels
}  // namespace corvane
