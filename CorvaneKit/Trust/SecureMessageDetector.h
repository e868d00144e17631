#pragma once
// Recognises S/MIME and OpenPGP mail from its MIME structure or from the OpenPGP armour lines in
// its plain-text body, without checking signatures or decrypting, and tells which attachments
// are only technical parts (signature files, keys, control parts) to keep out of the list.
#include <optional>
#include <vector>

#include "Trust/SecureMessageInfo.h"

namespace corvane {

struct MailAttachment;
struct ParsedMessage;

namespace SecureMessageDetector {

// Nothing when the message is neither signed nor encrypted as far as its structure tells.
std::optional<SecureMessageInfo> detect(const ParsedMessage& message);

// The attachments to list: those not shown inline through "cid:", less the technical parts of
// the info (none without one), in order.
std::vector<MailAttachment> listedAttachments(const ParsedMessage& message, const std::optional<SecureMessageInfo>& info);

// A signature, key or control part: by its type, or by the names "smime.p7s" and "signature.asc".
bool isTechnicalPart(const MailAttachment& attachment);

}  // namespace SecureMessageDetector
}  // namespace corvane
