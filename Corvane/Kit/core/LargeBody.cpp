/*
 * Adds up the bytes of both bodies, a missing one counting as 0; exactly 65536 is not yet large.
 */
#include "Kit/core/LargeBody.h"

#include "MIME/ParsedMessage.h"

namespace corvane::LargeBody {

bool holds(const ParsedMessage& message) {
    const std::size_t text = message.textBody ? message.textBody->size() : 0;
    const std::size_t html = message.htmlBody ? message.htmlBody->size() : 0;
    return text + html > bytes;
}

}  // namespace corvane::LargeBody
