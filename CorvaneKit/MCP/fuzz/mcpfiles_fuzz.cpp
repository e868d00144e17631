// Fuzz target for the readers of the MCP host's files on disk: the access policy, the activity
// log and the client records, each read from the input in both date forms and written back. Any
// bytes in: no crash, no hang. Built with AFL++ by ./run-afl-mcpfiles; the seed corpus in
// mcpfiles-corpus/ replays as an ordinary test, each seed also repeated to a few hundred
// kilobytes against the clock.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "MCP/MCPAccessPolicy.h"
#include "MCP/MCPActivityLog.h"
#include "MCP/MCPClientRecord.h"
#include "Support/Json.h"

namespace {

template <class T>
void readMCPFile(std::string_view input) {
    using namespace corvane;
    for (const auto dates : {JsonDateCoding::iso8601, JsonDateCoding::secondsSince1970}) {
        const JsonOptions options{.dates = dates};
        if (const auto value = decodeJson<T>(input, options)) (void)encodeJson(*value, options);
    }
}

}  // namespace

extern "C" int corvaneMCPFilesFuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    readMCPFile<MCPAccessPolicy>(input);
    readMCPFile<MCPActivityLog>(input);
    readMCPFile<std::vector<MCPClientRecord>>(input);
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneMCPFilesFuzzOne(data, size);
}
#endif
