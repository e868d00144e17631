/*
 * Builds the text and attachment names to index from a parsed message, and hashes the result over
 * both members.
 */
#include "Store/IndexedBody.h"

#include "MIME/ParsedMessage.h"
#include "Store/QuoteStripper.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

// Quotes are stripped before the cut, so quoted history uses up none of the 64000 characters.
IndexedBody::IndexedBody(const ParsedMessage& message) {
    // Quoted history would make every reply match the words of the messages it answers.
    text = text::characterPrefix(QuoteStripper::strip(message.plainText()), maxTextLength);
    for (const MailAttachment& attachment : message.visibleAttachments())
        if (!attachment.filename.empty()) attachmentNames.push_back(attachment.filename);
}

}  // namespace corvane

std::size_t std::hash<corvane::IndexedBody>::operator()(const corvane::IndexedBody& body) const noexcept {
    std::size_t seed = std::hash<std::string>{}(body.text);
    auto mix = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    // The count makes the list's length part of the hash.
    mix(body.attachmentNames.size());
    for (const std::string& name : body.attachmentNames) mix(std::hash<std::string>{}(name));
    return seed;
}
