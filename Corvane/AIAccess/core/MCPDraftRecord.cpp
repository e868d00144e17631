/*
 * Writes and reads AI-made drafts as JSON, where a single record needs all four of its keys but a
 * list puts up with bad elements.
 */
#include "AIAccess/core/MCPDraftRecord.h"

namespace corvane {

void JsonCodec<MCPDraftRecord>::write(const JsonWriter& out, const MCPDraftRecord& record) {
    out.object().set("id", record.id).set("draft", record.draft).set("client", record.client).set("created",
                                                                                                   record.created);
}

JsonResult<MCPDraftRecord> JsonCodec<MCPDraftRecord>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    MCPDraftRecord record;
    // These keys must match the ones used in write, or files saved earlier stop reading back.
    object.required("id", record.id)
        .required("draft", record.draft)
        .required("client", record.client)
        .required("created", record.created);
    return object.result(std::move(record));
}

void JsonCodec<MCPDraftRecordList>::write(const JsonWriter& out, const MCPDraftRecordList& list) {
    auto array = out.array();
    for (const auto& record : list.records) array.add(record);
}

JsonResult<MCPDraftRecordList> JsonCodec<MCPDraftRecordList>::read(const JsonReader& in) {
    auto size = in.arraySize();
    // A value whose array size cannot be read fails the whole list, unlike a bad element: of three
    // elements with an unreadable second, the first and third are kept in order.
    if (!size) return std::unexpected(size.error());
    MCPDraftRecordList list;
    for (std::size_t index = 0; index < *size; ++index)
        if (auto record = in.element(index).read<MCPDraftRecord>()) list.records.push_back(std::move(*record));
    return list;
}

}  // namespace corvane
