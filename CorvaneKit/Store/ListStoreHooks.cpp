/*
 * Turns a message's optional attachment names into the column value, keeping absent apart from
 * empty.
 */
#include "Store/ListStoreHooks.h"

#include "MIME/AttachmentNames.h"

namespace corvane::ListStoreHooks {

std::optional<std::string> attachmentNamesValue(const std::optional<TextList>& names) {
    if (!names) return std::nullopt;
    return AttachmentNames::pack(names->vector());
}

}  // namespace corvane::ListStoreHooks
