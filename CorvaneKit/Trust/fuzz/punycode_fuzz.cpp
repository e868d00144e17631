// Fuzz target for the Punycode codec and the domain functions on it: the input as an encoded
// label, as a label to encode and as a domain. Any bytes in: no crash, no hang, and what decodes
// encodes back to something that decodes to the same text. Built with AFL++ by
// ./run-afl-punycode; the seed corpus in punycode-corpus/ replays as an ordinary test
// (PunycodeFuzzCorpusReplayTests), which calls corvanePunycodeFuzzOne directly because the test
// binary holds two fuzz targets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Support/Text.h"
#include "Trust/IDN.h"
#include "Trust/Lookalike.h"
#include "Trust/Punycode.h"
#include "Trust/RecipientGuard.h"

namespace {

using namespace corvane;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Encoding a text of at most 256 scalars always works, and decoding the result gives it back.
void roundTrip(std::string_view label) {
    if (!text::isValidUtf8(label) || text::scalarCount(label) > 256) return;
    const auto encoded = Punycode::encode(label);
    check(encoded.has_value());
    check(text::isASCII(*encoded));
    check(Punycode::decode(*encoded) == std::string(label));
}

}  // namespace

extern "C" int corvanePunycodeFuzzOne(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    if (const auto decoded = Punycode::decode(input)) {
        check(text::scalarCount(*decoded) <= 256);
        check(text::isValidUtf8(*decoded));
        roundTrip(*decoded);
    }
    roundTrip(input);

    (void)IDN::toUnicode(input);
    (void)IDN::displayForm(input);
    (void)IDN::isInternational(input);
    if (const auto ascii = IDN::toASCII(input)) {
        check(ascii->size() < 254);
        check(text::isASCII(*ascii));
    }
    (void)Lookalike::skeleton(input);
    (void)Lookalike::check(std::nullopt, "a@" + std::string(input), {});
    if (const auto accepted = RecipientGuard::validate(input)) (void)RecipientGuard::display(*accepted);
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvanePunycodeFuzzOne(data, size);
}
#endif
