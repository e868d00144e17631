// Fuzz target for the readers of autoconfiguration input: the small XML parser, the settings
// document built on it, and the DNS answer reader that the MX and SRV lookups feed (hostile
// bytes from the network either way). Every reader must accept any bytes without crashing,
// hanging or blowing up, and what it gives must keep its promises. Built with AFL++ by
// ./run-afl-xml; the seed corpus in corpus/ replays as an ordinary test.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/DNSAnswer.h"
#include "SignIn/AutoconfigDocument.h"
#include "Support/MiniXML.h"
#include "Support/Text.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Names are never empty and nesting stays within the parser's limit (walked without recursion).
void checkTree(const corvane::MiniXML::Element& root) {
    std::vector<std::pair<const corvane::MiniXML::Element*, std::size_t>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        check(!element->name.empty());
        check(depth <= corvane::MiniXML::maxDepth);
        for (const auto& child : element->children) pending.emplace_back(&child, depth + 1);
    }
}

}  // namespace

extern "C" int corvaneXmlFuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string text = text::repairUtf8(input);

    if (const auto root = MiniXML::parse(text)) {
        checkTree(*root);
        const MiniXML::Element copy = *root;
        check(copy == *root);
        check(std::hash<MiniXML::Element>{}(copy) == std::hash<MiniXML::Element>{}(*root));
    }
    const std::string decoded = MiniXML::decodeEntities(text);
    // A reference is never longer than what it stands for.
    check(decoded.size() <= text.size());
    (void)MiniXML::parseStartTag(text);

    if (const auto document = AutoconfigDocument::parse(input)) {
        for (const auto* servers : {&document->incoming, &document->outgoing}) {
            for (const auto& server : *servers) {
                check(!server.hostname.empty());
                check(server.port >= 1 && server.port <= 65535);
            }
        }
        if (const auto result = document->result(" Some.One@Example.ORG ", AutoconfigResult::Source::ispdb)) {
            for (const ServerSettings* server : {&result->imap, &result->smtp}) {
                check(server->port >= 1 && server->port <= 65535);
                // No server without TLS unless it is this computer.
                check(server->security != ConnectionSecurity::none ||
                      ConnectionSecurity::isLoopbackHost(server->host));
            }
        }
    }

    const std::span<const std::uint8_t> bytes(data, size);
    // A name is at most 255 bytes on the wire; each byte grows to at most 3 when repaired to UTF-8.
    for (const auto& [preference, host] : DNSAnswer::mxRecords(bytes)) check(host.size() <= 3 * 255);
    for (const auto& record : DNSAnswer::srvRecords(bytes)) check(record.target.size() <= 3 * 255);
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneXmlFuzzOne(data, size);
}
#endif
