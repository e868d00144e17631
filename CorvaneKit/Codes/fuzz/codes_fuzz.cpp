// Fuzz target for the readers of outside text in code finding: the one-time code ranking and
// the code finder, with the sign-in link finder and the anchor scan under them. The input's first
// line is the subject, the rest the body and the HTML. Any bytes in: no crash, no hang, and at
// most 200 anchors. Built with AFL++ by ./run-afl-codes; the seed corpus in codes-corpus/ replays
// as an ordinary test, each seed also repeated to a few hundred kilobytes against the clock.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Codes/CodeFinding.h"
#include "Codes/OneTimeCode.h"
#include "Codes/SignInLink.h"

extern "C" int corvaneCodesFuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view subject = input.substr(0, lineEnd);
    const std::string_view body = lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);

    (void)OneTimeCode::best(body, subject);
    (void)OneTimeCode::best(subject, input);
    (void)OneTimeCode::rank(input, subject);
    if (SignInLink::candidates(input).size() > 200) __builtin_trap();
    (void)SignInLink::find(subject, body, input);
    (void)SignInLink::hostsByDomain(input);

    CodeFinding::Input message;
    message.subject = input;
    message.body = body;
    message.html = input;
    message.date = Date(std::chrono::seconds(1'800'000'000));
    message.now = message.date + std::chrono::seconds(30);
    (void)CodeFinding::find(message);
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneCodesFuzzOne(data, size);
}
#endif
