// Fuzz target for the JSON-RPC wire: the line framer cuts the input (fed in pieces whose size the
// first byte picks) into lines under a small cap, and every line goes through the message reader
// and back out through the reply writers. Any bytes in: no crash, no hang, only the two reader
// error codes, and every reply line reads back as the response it was meant to be. Built with
// AFL++ by ./run-afl-jsonrpc; the seed corpus in jsonrpc-corpus/ replays as an ordinary test
// (JSONRPCFuzzCorpusReplayTests), which calls corvaneJSONRPCFuzzOne directly because the test
// binary holds two fuzz targets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "MCP/JSONRPC.h"
#include "MCP/LineFramer.h"

namespace {

using namespace corvane;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// A reply line reads back as a response carrying `id` (null when there was none).
void checkReply(const std::string& line, const MCPJSON& id) {
    const JSONRPC::ParseResult parsed = JSONRPC::parse(line);
    if (id.isNull()) {
        // A response without a usable id is no message for the reader.
        check(std::holds_alternative<JSONRPC::Invalid>(parsed));
        return;
    }
    const auto* message = std::get_if<JSONRPC::Message>(&parsed);
    check(message != nullptr);
    const auto* response = std::get_if<JSONRPC::Response>(message);
    check(response != nullptr && response->id == id);
}

void readLine(const std::string& line) {
    check(line.find('\n') == std::string::npos);
    const JSONRPC::ParseResult parsed = JSONRPC::parse(line);
    if (const auto* invalid = std::get_if<JSONRPC::Invalid>(&parsed)) {
        check(invalid->code == JSONRPC::parseError || invalid->code == JSONRPC::invalidRequest);
        checkReply(JSONRPC::errorResponse(invalid->id, invalid->code, invalid->message),
                   invalid->id.value_or(nullptr));
        return;
    }
    const auto& message = std::get<JSONRPC::Message>(parsed);
    if (const auto* request = std::get_if<JSONRPC::Request>(&message)) {
        check(!request->method.empty());
        check(!request->params || request->params->ifArray() != nullptr ||
              request->params->ifObject() != nullptr);
        checkReply(JSONRPC::response(request->id, request->params.value_or(nullptr), request->idText), request->id);
        checkReply(JSONRPC::errorResponse(request->id, JSONRPC::methodNotFound,
                                          "Method not found: " + request->method),
                   request->id);
    } else if (const auto* notification = std::get_if<JSONRPC::Notification>(&message)) {
        const JSONRPC::ParseResult again =
            JSONRPC::parse(JSONRPC::notification(notification->method, notification->params));
        check(again == JSONRPC::ParseResult(JSONRPC::Message(*notification)));
    } else {
        const auto& response = std::get<JSONRPC::Response>(message);
        check(response.result || response.error);
    }
}

}  // namespace

extern "C" int corvaneJSONRPCFuzzOne(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = data[0] % 64 + 1;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    LineFramer framer(4096);
    for (std::size_t pos = 0; pos < input.size(); pos += piece) {
        for (const auto& item : framer.append(input.substr(pos, piece))) {
            if (item.kind == LineFramer::Item::Kind::line) readLine(item.text);
        }
        check(framer.buffer().size() <= 4096);
    }
    // The input as one line, whatever the framer made of it.
    readLine(std::string(input.substr(0, input.find('\n'))));
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneJSONRPCFuzzOne(data, size);
}
#endif
