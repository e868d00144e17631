// Fuzz target for the MCP JSON value: the input read as one JSON document; whatever reads is
// written in both text forms, which must read back as an equal value with an equal hash, and
// goes through every accessor. Any bytes in: no crash, no hang, no stack exhaustion. Built with
// AFL++ by ./run-afl-mcpjson; the seed corpus in mcpjson-corpus/ replays as an ordinary test
// (MCPJSONFuzzCorpusReplayTests), which calls corvaneMCPJSONFuzzOne directly because the test
// binary holds two fuzz targets.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "MCP/MCPJSON.h"

namespace {

using namespace corvane;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void touch(const MCPJSON& value) {
    (void)value.intValue();
    (void)value.boolValue();
    (void)value.stringArrayValue();
    (void)value["id"];
    if (const auto* elements = value.ifArray()) {
        for (const auto& element : *elements) touch(element);
    } else if (const auto* members = value.ifObject()) {
        for (const auto& [key, member] : *members) touch(member);
    }
}

}  // namespace

extern "C" int corvaneMCPJSONFuzzOne(const std::uint8_t* data, std::size_t size) {
    const auto value = MCPJSON::parse(std::span<const std::uint8_t>(data, size));
    if (!value) return 0;
    touch(*value);
    for (const std::string& text : {value->compactJSON(), value->prettyJSON()}) {
        const auto again = MCPJSON::parse(text);
        check(again.has_value());
        check(*again == *value);
        check(again->hash() == value->hash());
    }
    check(value->compactJSON().find('\n') == std::string::npos);
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneMCPJSONFuzzOne(data, size);
}
#endif
