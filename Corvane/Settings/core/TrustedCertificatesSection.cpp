/*
 * Turns the pinned certificates into display rows, one for each entry of the map.
 */
#include "Settings/core/TrustedCertificatesSection.h"

#include "Protocols/TLSFingerprint.h"

namespace corvane {

std::vector<TrustedCertificatesSection::Row> TrustedCertificatesSection::rows(
    const std::map<std::string, std::string>& pins) {
    std::vector<Row> list;
    for (const auto& [endpoint, fingerprint] : pins) {  // a map: already in ascending order
        Row row;
        row.endpoint = endpoint;
        row.fingerprint = TLSFingerprint::formatted(fingerprint);
        // Eight groups of two digits and seven separators make 8 * 2 + 7 = 23 characters; substr
        // gives a shorter text whole.
        row.shortFingerprint = row.fingerprint.substr(0, 23) + "\u2026";
        row.removeLabel = "Stop trusting " + endpoint;
        list.push_back(std::move(row));
    }
    return list;
}

}  // namespace corvane
