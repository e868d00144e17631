#pragma once
// A draft an AI app made: the only kind of draft an AI app may later ask to send.
#include <string>
#include <vector>

#include "MailStore/core/ComposeDraft.h"
#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct MCPDraftRecord {
    Uuid id;  // the draft_id handed to the AI app
    ComposeDraft draft;
    std::string client;  // the app's display name
    Date created{};

    friend bool operator==(const MCPDraftRecord&, const MCPDraftRecord&) = default;
};

// The drafts file: an array of records; a record that does not read is skipped on its own.
struct MCPDraftRecordList {
    std::vector<MCPDraftRecord> records;
};

template <>
struct JsonCodec<MCPDraftRecord> {
    static void write(const JsonWriter& out, const MCPDraftRecord& record);
    static JsonResult<MCPDraftRecord> read(const JsonReader& in);
};

template <>
struct JsonCodec<MCPDraftRecordList> {
    static void write(const JsonWriter& out, const MCPDraftRecordList& list);
    static JsonResult<MCPDraftRecordList> read(const JsonReader& in);
};

}  // namespace corvane
