/*
 * Reads a DER certificate into a plain summary of names, validity dates and alternative names; it
 * verifies neither signature nor trust. fromDER() steps through the nested elements with
 * DERReader::readElement(), which moves an offset forward, and passes the pieces to parseName(),
 * parseTime() and the alternative-name helpers. A broken outer structure yields no summary, while
 * an unreadable date or extension leaves the rest standing. The JSON codec and the hash at the end
 * cover the same nine fields, so a new field has to be added to both.
 */
#include "Protocols/X509Summary.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>

#include "Protocols/DERReader.h"
#include "Support/CleanedText.h"
#include "Support/HashCombine.h"
#include "Support/Hex.h"
#include "Support/Text.h"

namespace corvane {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Object identifiers as bare content bytes, without tag and length. That is the form contentOf()
// yields, so they compare directly with parsed identifiers and serve as keys into the map from
// parseName().
constexpr std::array<std::uint8_t, 3> kCommonName = {0x55, 0x04, 0x03};
constexpr std::array<std::uint8_t, 3> kOrganization = {0x55, 0x04, 0x0A};
constexpr std::array<std::uint8_t, 3> kSubjectAltName = {0x55, 0x1D, 0x11};
// Certificates come from whoever runs the server: their names are cleaned before anyone shows
// them, so a crafted name cannot reorder or hide text in the UI.
constexpr std::size_t kNameValueLimit = 200;

// The element's positions count from the start of the span it was read from, so `data` must be
// that same span. The result is a view: it is valid only while the certificate's bytes are.
Bytes contentOf(Bytes data, const DERReader::Element& element) {
    return data.subspan(element.contentStart, element.contentEnd - element.contentStart);
}

bool sameBytes(Bytes a, std::span<const std::uint8_t, 3> b) {
    // The size test comes first because std::equal with three iterators would read past the end of
    // `b` for a longer `a`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Calls visit(element, content) for each element of `data` until fewer than two bytes remain
// or an element is malformed; a malformed element ends the walk.
template <class Visit>
void walk(Bytes data, Visit&& visit) {
    std::size_t offset = 0;
    // A tag and a length take at least two bytes, so a shorter remainder cannot hold an element.
    while (data.size() - offset >= 2) {
        const auto element = DERReader::readElement(data, offset);
        if (!element) return;
        visit(*element, contentOf(data, *element));
    }
}

// The first element of `data` when it has `tag`.
std::optional<Bytes> firstWithTag(Bytes data, std::uint8_t tag) {
    // Bytes after the first element are not looked at.
    std::size_t offset = 0;
    const auto element = DERReader::readElement(data, offset);
    if (!element || element->tag != tag) return std::nullopt;
    return contentOf(data, *element);
}

std::string decodeBMPString(Bytes content) { return text::utf8FromUTF16BigEndian(content); }

std::string decodeLatin1(Bytes content) {
    std::string out;
    // A Latin-1 byte is its own code point: 0xE9 becomes U+00E9, two bytes in UTF-8.
    for (const std::uint8_t byte : content) text::appendScalar(out, byte);
    return out;
}

// Decoding cannot fail. Apart from BMPString the tag is not consulted: the bytes are taken as
// UTF-8 when they are valid, otherwise as Latin-1. For example 4D FC 6C is not valid UTF-8,
// because of FC, and comes out as "Mül".
std::string decodeNameValue(std::uint8_t tag, Bytes content) {
    if (tag == 0x1E) return decodeBMPString(content);
    const std::string_view utf8(reinterpret_cast<const char*>(content.data()), content.size());
    if (text::isValidUtf8(utf8)) return std::string(utf8);
    return decodeLatin1(content);
}

std::optional<int> decimal(std::string_view digits) {
    const auto value = text::parseDigits(digits);
    // The bound is tested before the cast, so a number too large for int is refused instead of
    // changed.
    if (!value || *value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*value);
}

void collectGeneralNames(Bytes names, X509Summary& summary) {
    walk(names, [&](const DERReader::Element& name, Bytes content) {
        // 0x82 is context tag [2], a DNS name, and 0x87 is [7], an IP address. Other kinds, such
        // as mail addresses, are passed over.
        if (name.tag == 0x82) {
            std::string dns;
            for (const std::uint8_t byte : content) {
                if (byte > 0x7F) return;  // not an ASCII name: skipped, the others stay
                dns.push_back(text::asciiLower(static_cast<char>(byte)));
            }
            summary.dnsNames.push_back(std::move(dns));
        } else if (name.tag == 0x87) {
            summary.ipAddresses.push_back(X509Summary::ipAddressText(content));
        }
    });
}

void collectSubjectAltNames(Bytes extensions, X509Summary& summary) {
    // An extension is an identifier, an optional critical flag and an octet string, read in turn
    // with one offset. Returning from the visitor skips only this extension; the walk goes on to
    // the next.
    walk(extensions, [&](const DERReader::Element&, Bytes extension) {
        std::size_t offset = 0;
        const auto oid = DERReader::readElement(extension, offset);
        if (!oid || oid->tag != 0x06 || !sameBytes(contentOf(extension, *oid), kSubjectAltName)) return;
        auto value = DERReader::readElement(extension, offset);
        // DER leaves out a flag that has its default value, so the BOOLEAN appears only on some
        // extensions and is stepped over.
        if (value && value->tag == 0x01) value = DERReader::readElement(extension, offset);
        if (!value || value->tag != 0x04) return;
        // The octet string wraps DER of its own: a sequence whose elements are the names.
        if (const auto names = firstWithTag(contentOf(extension, *value), 0x30))
            collectGeneralNames(*names, summary);
    });
}

}  // namespace

// A name is a sequence of sets, each holding identifier and value pairs, hence the two nested
// walks. The map is keyed by the identifier's raw bytes, and a pair that cannot be read is
// skipped.
std::map<std::vector<std::uint8_t>, std::string> X509Summary::parseName(
    std::span<const std::uint8_t> content) {
    std::map<std::vector<std::uint8_t>, std::string> attributes;
    walk(content, [&](const DERReader::Element&, Bytes relativeName) {
        walk(relativeName, [&](const DERReader::Element&, Bytes pair) {
            std::size_t offset = 0;
            const auto oid = DERReader::readElement(pair, offset);
            if (!oid || oid->tag != 0x06) return;
            const auto value = DERReader::readElement(pair, offset);
            if (!value) return;
            const Bytes key = contentOf(pair, *oid);
            // A repeated attribute overwrites the earlier one: with two common names, the last in
            // the encoding stays.
            attributes.insert_or_assign(
                std::vector<std::uint8_t>(key.begin(), key.end()),
                cleanedText(decodeNameValue(value->tag, contentOf(pair, *value)), kNameValueLimit));
        });
    });
    return attributes;
}

// Brings both time forms to the fourteen digits YYYYMMDDHHMMSS and reads the fields by position.
// Anything that does not fit gives nullopt, which fromDER() stores as an absent date.
std::optional<Date> X509Summary::parseTime(std::uint8_t tag, std::span<const std::uint8_t> content) {
    std::string text;
    for (const std::uint8_t byte : content) {
        if (byte > 0x7F) return std::nullopt;
        text.push_back(static_cast<char>(byte));
    }
    // Only UTC ("Z") is accepted; certificates must not use offsets.
    if (!text.ends_with('Z')) return std::nullopt;
    text.pop_back();
    if (tag == 0x17) {
        const auto yy = decimal(std::string_view(text).substr(0, 2));
        if (!yy) return std::nullopt;
        // UTCTime (0x17) has two year digits, with 50 as the dividing line: "491231235959" becomes
        // 2049 and "500101000000" becomes 1950.
        text.insert(0, *yy >= 50 ? "19" : "20");
    } else if (tag != 0x18) {
        return std::nullopt;
    }
    // The century is already in place, so twelve characters mean that only the seconds are
    // missing: "202401021530" becomes "20240102153000".
    if (text.size() == 12) text += "00";
    if (text.size() < 14) return std::nullopt;
    const std::string_view digits(text);
    const auto year = decimal(digits.substr(0, 4));
    const auto month = decimal(digits.substr(4, 2));
    const auto day = decimal(digits.substr(6, 2));
    const auto hour = decimal(digits.substr(8, 2));
    const auto minute = decimal(digits.substr(10, 2));
    const auto second = decimal(digits.substr(12, 2));
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;

    // Out-of-range fields (month 13, day 32, hour 24) are refused rather than rolled over.
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
    if (*hour < 0 || *hour > 23 || *minute < 0 || *minute > 59 || *second < 0 || *second > 59)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // The range test above lets day 31 through for every month; this one knows month lengths and
    // leap years, so 2024-02-29 passes and 2023-02-29 does not.
    if (!date.ok()) return std::nullopt;

    // Seconds since 1970, then the checked conversion, which holds every four-digit year.
    const auto days = std::chrono::sys_days{date}.time_since_epoch().count();
    // 2000-01-01 00:00:00 is day 10957, which gives 946684800. Whole seconds of this size are
    // exact in a double.
    const double seconds = static_cast<double>(days) * 86400.0 + *hour * 3600.0 + *minute * 60.0 + *second;
    return checkedDateFromSecondsSince1970(seconds);
}

// Sixteen bytes become eight hex groups with no "::" shortening, the same form that
// TLSHostMatch::expandedIPv6() gives a typed address. Empty content gives an empty text.
std::string X509Summary::ipAddressText(std::span<const std::uint8_t> content) {
    std::string text;
    if (content.size() == 16) {
        for (std::size_t i = 0; i < 16; i += 2) {
            if (i > 0) text.push_back(':');
            // Two bytes make one group, high byte first: 0x20 and 0x01 give "2001".
            text += hexNumber((static_cast<unsigned>(content[i]) << 8) | content[i + 1], HexCase::lower);
        }
        return text;
    }
    // Dotted decimal for IPv4, and for any other length as well.
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (i > 0) text.push_back('.');
        text += std::to_string(content[i]);
    }
    return text;
}

std::optional<X509Summary> X509Summary::fromDER(std::span<const std::uint8_t> der) {
    // The outer sequence is the whole certificate and its first element the signed part, which
    // holds everything the summary needs. The signature after it is not read.
    const auto certificate = firstWithTag(der, 0x30);
    if (!certificate) return std::nullopt;
    const auto tbs = firstWithTag(*certificate, 0x30);
    if (!tbs) return std::nullopt;

    std::size_t offset = 0;
    auto element = DERReader::readElement(*tbs, offset);
    // The version, tag [0], is absent from version 1 certificates. Either way the next element
    // must be the serial number, an INTEGER.
    if (element && element->tag == 0xA0) element = DERReader::readElement(*tbs, offset);
    if (!element || element->tag != 0x02) return std::nullopt;

    std::array<Bytes, 4> parts;  // signature algorithm, issuer, validity, subject
    // These four are mandatory and have a fixed order, so one missing or out of place rejects the
    // certificate. The loop leaves `offset` just past the subject, where the walk for the
    // extensions starts.
    for (Bytes& part : parts) {
        element = DERReader::readElement(*tbs, offset);
        if (!element || element->tag != 0x30) return std::nullopt;
        part = contentOf(*tbs, *element);
    }
    const Bytes issuer = parts[1];
    const Bytes validity = parts[2];
    const Bytes subject = parts[3];

    X509Summary summary;
    const auto value = [](const auto& attributes,
                          std::span<const std::uint8_t, 3> key) -> std::optional<std::string> {
        const auto found = attributes.find(std::vector<std::uint8_t>(key.begin(), key.end()));
        // An absent attribute stays nullopt, distinct from one that is present but empty.
        if (found == attributes.end()) return std::nullopt;
        return found->second;
    };
    const auto subjectAttributes = parseName(subject);
    const auto issuerAttributes = parseName(issuer);
    summary.subjectCommonName = value(subjectAttributes, kCommonName);
    summary.subjectOrganization = value(subjectAttributes, kOrganization);
    summary.issuerCommonName = value(issuerAttributes, kCommonName);
    summary.issuerOrganization = value(issuerAttributes, kOrganization);

    std::size_t validityOffset = 0;
    // The end date is reached only by reading past the start date. A start that is a well-formed
    // element but no valid time still lets the end be read.
    if (const auto notBefore = DERReader::readElement(validity, validityOffset)) {
        summary.notBefore = parseTime(notBefore->tag, contentOf(validity, *notBefore));
        if (const auto notAfter = DERReader::readElement(validity, validityOffset))
            summary.notAfter = parseTime(notAfter->tag, contentOf(validity, *notAfter));
    }

    // After the subject: the key, the optional unique identifiers and the [3] extensions.
    walk(tbs->subspan(offset), [&](const DERReader::Element& field, Bytes content) {
        // Tag [3] wraps the extensions; the public key and the unique identifiers have other tags
        // and are skipped.
        if (field.tag != 0xA3) return;
        if (const auto extensions = firstWithTag(content, 0x30)) collectSubjectAltNames(*extensions, summary);
    });

    // Compares the encoded names, not the cleaned texts, so the same words in another string type
    // count as different and two empty names count as equal. It says nothing about who signed the
    // certificate.
    summary.isSelfIssued = std::equal(issuer.begin(), issuer.end(), subject.begin(), subject.end());
    return summary;
}

// read() looks for these same keys, so a key renamed here must be renamed there too, and text
// written earlier would no longer match.
void JsonCodec<X509Summary>::write(const JsonWriter& out, const X509Summary& value) {
    out.object()
        .set("subjectCommonName", value.subjectCommonName)
        .set("subjectOrganization", value.subjectOrganization)
        .set("issuerCommonName", value.issuerCommonName)
        .set("issuerOrganization", value.issuerOrganization)
        .set("notBefore", value.notBefore)
        .set("notAfter", value.notAfter)
        .set("dnsNames", value.dnsNames)
        .set("ipAddresses", value.ipAddresses)
        .set("isSelfIssued", value.isSelfIssued);
}

// The six fields that fromDER() may leave unset are optional; the two lists and the flag, which a
// summary has in any case, are required.
JsonResult<X509Summary> JsonCodec<X509Summary>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    X509Summary value;
    o.optional("subjectCommonName", value.subjectCommonName)
        .optional("subjectOrganization", value.subjectOrganization)
        .optional("issuerCommonName", value.issuerCommonName)
        .optional("issuerOrganization", value.issuerOrganization)
        .optional("notBefore", value.notBefore)
        .optional("notAfter", value.notAfter)
        .required("dnsNames", value.dnsNames)
        .required("ipAddresses", value.ipAddresses)
        .required("isSelfIssued", value.isSelfIssued);
    return o.result(std::move(value));
}

}  // namespace corvane

namespace {

void combine(std::size_t& seed, std::size_t hash) {
    corvane::hashCombine(seed, hash);
}

}  // namespace

// Mixes the fields in a fixed order, so equal summaries get equal hashes.
std::size_t std::hash<corvane::X509Summary>::operator()(const corvane::X509Summary& value) const noexcept {
    std::size_t seed = 0;
    const auto text = [&](const std::optional<std::string>& field) {
        // An absent field adds 0 and a present one its hash plus one, so a value whose hash is 0
        // still differs from no value.
        combine(seed, field ? std::hash<std::string>{}(*field) + 1 : 0);
    };
    const auto date = [&](const std::optional<corvane::Date>& field) {
        combine(seed, field ? std::hash<long long>{}(field->time_since_epoch().count()) + 1 : 0);
    };
    text(value.subjectCommonName);
    text(value.subjectOrganization);
    text(value.issuerCommonName);
    text(value.issuerOrganization);
    date(value.notBefore);
    date(value.notAfter);
    for (const std::string& name : value.dnsNames) combine(seed, std::hash<std::string>{}(name));
    // The length marks where the list ends, so a text moved from the names to the addresses
    // changes what is mixed in.
    combine(seed, value.dnsNames.size());
    for (const std::string& address : value.ipAddresses) combine(seed, std::hash<std::string>{}(address));
    combine(seed, value.ipAddresses.size());
    combine(seed, value.isSelfIssued ? 1 : 0);
    return seed;
}
