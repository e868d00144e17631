#pragma once
// What the mail library knows about a server certificate besides its fingerprint, read from the
// certificate's DER bytes by our own narrow reader (no certificate library takes part).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Support/Date.h"
#include "Support/Json.h"

namespace corvane {

struct X509Summary {
    std::optional<std::string> subjectCommonName;
    std::optional<std::string> subjectOrganization;
    std::optional<std::string> issuerCommonName;
    std::optional<std::string> issuerOrganization;
    std::optional<Date> notBefore;
    std::optional<Date> notAfter;
    std::vector<std::string> dnsNames;     // subjectAltName dNSName entries, lower-cased, in order
    std::vector<std::string> ipAddresses;  // subjectAltName iPAddress entries as text, in order
    bool isSelfIssued = false;             // issuer and subject Names are the same bytes

    friend bool operator==(const X509Summary&, const X509Summary&) = default;

    // The summary of one DER certificate; nullopt when the bytes lack the certificate's outer
    // shape (Certificate, TBSCertificate, serial, algorithm, issuer, validity, subject). Anything
    // optional that can't be read is left empty instead. Never throws, never logs.
    static std::optional<X509Summary> fromDER(std::span<const std::uint8_t> der);

    // A Name's content read into a map from attribute OID content bytes to the cleaned value
    // (the last of a repeated attribute wins). Stops at the first malformed element.
    static std::map<std::vector<std::uint8_t>, std::string> parseName(std::span<const std::uint8_t> content);
    // A UTCTime (0x17) or GeneralizedTime (0x18) ending in "Z"; nullopt for anything else.
    static std::optional<Date> parseTime(std::uint8_t tag, std::span<const std::uint8_t> content);
    // Dotted decimal for 4 bytes; eight unshortened lower-case hex groups for 16 bytes.
    static std::string ipAddressText(std::span<const std::uint8_t> content);
};

// Keys are the field names; absent optionals are left out; the lists and the flag are required.
template <>
struct JsonCodec<X509Summary> {
    static void write(const JsonWriter& out, const X509Summary& value);
    static JsonResult<X509Summary> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::X509Summary> {
    std::size_t operator()(const corvane::X509Summary& value) const noexcept;
};
