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
#include "Support/tests/FuzzJsonFile.h"

extern "C" int corvaneMCPFilesFuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    corvane::testing::readJsonFileBothDateForms<MCPAccessPolicy>(input);
    corvane::testing::readJsonFileBothDateForms<MCPActivityLog>(input);
    corvane::testing::readJsonFileBothDateForms<std::vector<MCPClientRecord>>(input);
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneMCPFilesFuzzOne(data, size);
}
#endif
