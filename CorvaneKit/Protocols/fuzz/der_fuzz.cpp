// Fuzz target for the certificate reader: any bytes in, a summary or nothing out, and a summary
// that reads must survive everything downstream (host matching, the report's sentences, JSON).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Protocols/DERReader.h"
#include "Protocols/TLSCertificateReport.h"
#include "Protocols/TLSHostMatch.h"
#include "Protocols/X509Summary.h"
#include "Support/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    corvane::DERReader reader(bytes);
    while (const auto element = reader.next()) {
        if (element->contentStart > element->contentEnd || element->contentEnd > reader.bytes.size())
            __builtin_trap();
    }

    const auto summary = corvane::X509Summary::fromDER(bytes);
    if (!summary) return 0;
    for (const auto* name : {&summary->subjectCommonName, &summary->subjectOrganization,
                             &summary->issuerCommonName, &summary->issuerOrganization}) {
        if (*name && (!corvane::text::isValidUtf8(**name) || corvane::text::characterCount(**name) > 200))
            __builtin_trap();
    }
    // A few of its own names as hosts (all of them would make large inputs quadratic).
    for (std::size_t i = 0; i < summary->dnsNames.size() && i < 4; ++i)
        (void)corvane::TLSHostMatch::matches(summary->dnsNames[i], *summary);
    for (std::size_t i = 0; i < summary->ipAddresses.size() && i < 4; ++i)
        (void)corvane::TLSHostMatch::matches(summary->ipAddresses[i], *summary);
    (void)corvane::TLSHostMatch::matches("mail.example.com", *summary);

    const std::vector<std::vector<std::uint8_t>> chain{std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
    const auto report = corvane::TLSCertificateReport::fromChain("mail.example.com", 993, chain);
    if (!report) __builtin_trap();
    (void)report->explanations(corvane::Date{}, false, {"(pinned)"});

    const auto json = corvane::encodeJson(*summary);
    if (!json) __builtin_trap();
    const auto decoded = corvane::decodeJson<corvane::X509Summary>(*json);
    if (!decoded || *decoded != *summary) __builtin_trap();
    return 0;
}
