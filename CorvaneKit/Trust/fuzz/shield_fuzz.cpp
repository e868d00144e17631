// Fuzz target for the readers of outside HTML and links in the trust checks: the privacy
// shield's rewrite, the deceptive-link marking, the tag, attribute, link-text and host scanners,
// link cleaning and inspection, and the URL parser under them. Every one must accept any bytes
// without crashing or hanging, give valid UTF-8 where it promises text, and the link-text reader
// must agree with the direct scan. Built with AFL++ by ./run-afl-shield; the seed corpus in
// shield-corpus/ replays as an ordinary test.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "Support/Text.h"
#include "Support/URLComponents.h"
#include "Trust/HTMLTagScanner.h"
#include "Trust/LinkInspector.h"
#include "Trust/LinkTextReader.h"
#include "Trust/PrivacyShield.h"

extern "C" int corvaneShieldFuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::set<std::string> known = {"example.com"};

    const auto shielded = PrivacyShield::rewrite(input);
    if (!text::isValidUtf8(shielded.html)) __builtin_trap();
    const std::string marked = LinkInspector::markRiskyLinks(shielded.html, known);
    if (!text::isValidUtf8(marked)) __builtin_trap();
    if (!text::isValidUtf8(LinkInspector::markRiskyLinks(input, known))) __builtin_trap();

    // The link-text reader answers as the direct scan does, at every position after a ">".
    PrivacyShield::LinkTextReader reader(input);
    std::size_t asked = 0;
    for (std::size_t k = 1; k < input.size() && asked < 256; ++k) {
        if (input[k - 1] != '>') continue;
        ++asked;
        if (reader.text(k) != PrivacyShield::tags(input, k)) __builtin_trap();
    }
    for (std::size_t k = 0; k < input.size() && k < 64; ++k) {
        if (input[k] != '<') continue;
        if (const auto end = PrivacyShield::tagEnd(input, k + 1)) {
            for (const auto& attribute : PrivacyShield::Attribute::parse(input.substr(k, *end - k + 1))) {
                if (attribute.valueRange.upper > *end - k || attribute.valueRange.lower > attribute.valueRange.upper)
                    __builtin_trap();
            }
        }
    }

    // Each line as a link: parsing serialises back unchanged, and the link checks accept it.
    std::size_t start = 0;
    for (std::size_t lines = 0; start <= input.size() && lines < 64; ++lines) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string_view line = input.substr(start, end - start);
        if (const auto url = URLComponents::parse(line)) {
            if (url->string() != line) __builtin_trap();
            (void)url->queryItems();
        }
        (void)PrivacyShield::clean(line);
        (void)PrivacyShield::host(line);
        (void)LinkInspector::inspect(line, known);
        start = end + 1;
    }
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneShieldFuzzOne(data, size);
}
#endif
