#pragma once
// One attachment of one stored message, as the attachment browser lists it: known by name only,
// from the message's summary, without the message being opened.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Accounts/MessageSummary.h"
#include "Store/AttachmentKind.h"
#include "Support/Date.h"

namespace corvane {

struct AttachmentItem {
    std::string id;          // the message's key, U+001F, then `index` in decimal
    std::string name;        // exactly as stored in the message's attachmentNames
    std::int64_t index = 0;  // the name's position in attachmentNames, from 0
    AttachmentKind kind;
    MessageSummary message;

    // The first From address's display name when it has one (even empty), else its address;
    // "(no sender)" without a From address.
    std::string senderName() const { return message.senderName(); }
    Date date() const { return message.date; }

    friend bool operator==(const AttachmentItem&, const AttachmentItem&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::AttachmentItem> {
    std::size_t operator()(const corvane::AttachmentItem& item) const noexcept;
};
