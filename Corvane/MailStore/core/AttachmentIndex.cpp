/*
 * Finds the attachment that belongs to a clicked row name, comparing each file name in its safe
 * form and falling back to position.
 */
#include "MailStore/core/AttachmentIndex.h"

#include <algorithm>

#include "MIME/AttachmentNames.h"

namespace corvane {

std::size_t attachmentIndex(const std::vector<std::string>& names, std::ptrdiff_t index,
                            const std::vector<std::string>& attachments) {
    if (index >= 0 && static_cast<std::size_t>(index) < names.size()) {
        const std::string& picked = names[static_cast<std::size_t>(index)];
        for (std::size_t at = 0; at < attachments.size(); ++at)
            if (AttachmentNames::safeFileName(attachments[at], "") == picked) return at;
    }
    // Returning early for an empty list keeps size() - 1 from wrapping; that 0 points at no
    // element. With three attachments, index 5 becomes 2 and index -1 becomes 0.
    if (attachments.empty() || index <= 0) return 0;
    return std::min(static_cast<std::size_t>(index), attachments.size() - 1);
}

}  // namespace corvane
