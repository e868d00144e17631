// Fuzz target for the readers of links from outside: the URL parser, `mailto:` URLs and the
// app's own links. Every reader must accept any bytes without crashing or hanging; what it reads
// must keep line breaks out of headers and attachments out altogether, and a link it reads must
// build back into a link that reads the same. Built with AFL++ by ./run-afl; the seed corpus in
// corpus/ replays as an ordinary test (its entry point has a name of its own there, since the
// folder's test binary may hold other targets).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "Support/URLComponents.h"
#include "Surfaces/CorvaneLink.h"
#include "Surfaces/MailtoRequest.h"

namespace {

using namespace corvane;

bool holdsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

void checkRequest(const MailtoRequest& request) {
    for (const auto* list : {&request.to, &request.cc, &request.bcc}) {
        for (const auto& entry : *list) {
            if (entry.empty() || holdsLineBreak(entry) || entry.find(',') != std::string::npos) __builtin_trap();
        }
    }
    if (holdsLineBreak(request.subject)) __builtin_trap();
    if (request.inReplyTo && holdsLineBreak(*request.inReplyTo)) __builtin_trap();
    if (request.body.find('\r') != std::string::npos) __builtin_trap();
}

void readLink(std::string_view text) {
    const auto link = CorvaneLink::fromString(text);
    if (!link) return;
    if (const auto* request = std::get_if<MailtoRequest>(&link->place())) checkRequest(*request);
    // What was read builds into a URL that reads back the same.
    const URLComponents url = link->url();
    const auto again = CorvaneLink::fromURL(url);
    if (!again || *again != *link) __builtin_trap();
}

void readURL(std::string_view text) {
    const auto url = URLComponents::parse(text);
    if (!url) return;
    if (url->string() != text) __builtin_trap();  // components are kept as written
    (void)url->user();
    (void)url->host();
    (void)url->queryItems();
    (void)url->percentEncodedQueryItems();
}

}  // namespace

extern "C" int corvaneLinksFuzzOne(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    readURL(input);
    if (const auto request = MailtoRequest::fromString(input)) checkRequest(*request);
    readLink(input);

    // The same bytes behind each scheme, so that most inputs reach the field readers.
    const std::string mailto = "mailto:" + std::string(input);
    if (const auto request = MailtoRequest::fromString(mailto)) checkRequest(*request);
    readLink("corvane://compose?" + std::string(input));
    readLink("corvane://message/00000000-0000-0000-0000-00000000000A/" + std::string(input));
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneLinksFuzzOne(data, size);
}
#endif
