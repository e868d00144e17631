#include "Store/ListStoreHooks.h"

#include "MIME/AttachmentNames.h"

namespace corvane::ListStoreHooks {

std::optional<std::string> attachmentNamesValue(const std::optional<std::vector<std::string>>& names) {
    if (!names) return std::nullopt;
    return AttachmentNames::pack(*names);
}

}  // namespace corvane::ListStoreHooks
