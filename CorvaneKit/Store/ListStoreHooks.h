#pragma once
// The SQL the message list's special views hand to the message store: mail with an unsubscribe
// header and mail with attachments, and the schema step that added the columns those views
// read. The texts live here, beside the store that runs them, so the schema and the listings
// use the very same strings.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/TextList.h"

namespace corvane::ListStoreHooks {

// The second schema step: adds the attachment-name and label columns, one statement a line.
inline constexpr std::string_view schemaStep2 =
    "ALTER TABLE messages ADD COLUMN attachment_names TEXT;\nALTER TABLE messages ADD COLUMN gm_labels TEXT;";

// The text after "WHERE" of the summary query over `messages m`. list_info packs the five list
// headers separated by U+001F, a present one as "=" and its value, so the character after the
// first U+001F is "=" exactly when List-Unsubscribe is present. ?1: earliest date (seconds since
// 1970), ?2: most rows. Newest first, equal dates by the higher UID.
inline constexpr std::string_view newslettersWhere =
    "m.list_info IS NOT NULL AND substr(m.list_info, instr(m.list_info, char(31)) + 1, 1) = '=' AND "
    "m.date >= ?1 ORDER BY m.date DESC, m.uid DESC LIMIT ?2";

// Messages with at least one attachment name. ?1: most rows. Same order as above.
inline constexpr std::string_view attachmentsWhere =
    "m.attachment_names IS NOT NULL AND m.attachment_names <> '' ORDER BY m.date DESC, m.uid DESC LIMIT ?1";

// The attachment_names value to store: absent when the names were never collected, otherwise
// the packed list (empty text for an empty list, which the attachments view skips).
std::optional<std::string> attachmentNamesValue(const std::optional<TextList>& names);

}  // namespace corvane::ListStoreHooks
