#pragma once
// The data of one untagged FETCH response: the items the library asks for (UID, FLAGS,
// INTERNALDATE, RFC822.SIZE, ENVELOPE, BODYSTRUCTURE or BODY, body sections and Gmail labels).
// Every other item is skipped.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Protocols/BodyStructure.h"
#include "Protocols/Envelope.h"
#include "Protocols/IMAPValue.h"
#include "Protocols/IMAPValueView.h"
#include "Support/Date.h"

namespace corvane {

struct FetchResponse {
    std::int64_t sequence = 0;
    std::optional<std::uint32_t> uid;
    std::optional<std::vector<std::string>> flags;  // as received
    std::optional<Date> internalDate;
    std::optional<std::int64_t> size;  // RFC822.SIZE
    std::optional<Envelope> envelope;
    std::optional<BodyStructure> bodyStructure;
    // Body section bytes by key: "" for RFC822 and BODY[], "HEADER" and "TEXT" for the RFC822
    // forms, otherwise the section spec as the server wrote it (BODY[1.MIME] under "1.MIME";
    // a partial range such as <0> is dropped).
    std::map<std::string, std::string> sections;
    std::optional<std::vector<std::string>> gmLabels;  // X-GM-LABELS, in server form

    FetchResponse() = default;
    // From the sequence number and the items of the FETCH list, read as name-value pairs. A later
    // item of the same name replaces the earlier one; values of the wrong kind give absent fields.
    // Never fails.
    FetchResponse(std::int64_t sequence, const std::vector<IMAPValue>& items);
    // The same, taking the section bytes over instead of copying them (a body may be large).
    FetchResponse(std::int64_t sequence, std::vector<IMAPValue>&& items);
    // The same from a list read without building values (the response parser's way).
    FetchResponse(std::int64_t sequence, const IMAPValueView::List& items);

    friend bool operator==(const FetchResponse&, const FetchResponse&) = default;
};

}  // namespace corvane
