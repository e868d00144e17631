/*
 * Turns the leaf certificate of a received chain into a report, judges it and words the findings
 * for the user. fromChain() hashes and parses the leaf, and problems() weighs the stored summary
 * against a date, the caller's trust verdict and the pins. explanations() calls problems() itself
 * and writes one sentence per entry, so the two agree for the same arguments. Date, trust and pins
 * are passed in each time and never stored in the report.
 */
#include "Protocols/TLSCertificateReport.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>

#include "Protocols/TLSFingerprint.h"
#include "Protocols/TLSHostMatch.h"
#include "Protocols/TLSPinning.h"
#include "Support/HashCombine.h"
#include "Support/LinuxWording.h"
#include "Support/ShortTime.h"
#include "Support/Text.h"

namespace corvane {

namespace {

using Problem = TLSCertificateReport::Problem;

// These strings serve both the JSON codec and the raw values, so text stored under an old name
// stops matching when an entry is renamed. A Problem without an entry gets an empty rawValue().
constexpr std::array<JsonEnumName<Problem>, 6> kProblemNames = {{
    {Problem::expired, "expired"},
    {Problem::notYetValid, "notYetValid"},
    {Problem::hostMismatch, "hostMismatch"},
    {Problem::selfSigned, "selfSigned"},
    {Problem::untrustedIssuer, "untrustedIssuer"},
    {Problem::pinMismatch, "pinMismatch"},
}};

// A present but empty name reads no better than a missing one in a sentence.
const std::string* nonEmpty(const std::optional<std::string>& value) {
    return value && !value->empty() ? &*value : nullptr;
}

// Medium date style without a time, in the user's locale and time zone.
class DateText {
public:
    DateText() {
        formatter_.reset(
            icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, timeLocale()));
    }
    // ICU counts time in milliseconds since the Unix epoch, hence the conversion. Without a
    // formatter the year-month-day part of the ISO 8601 form serves, whatever the user's locale.
    std::string operator()(Date date) const {
        if (!formatter_) return iso8601::format(date).substr(0, 10);
        const auto millis =
            std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
        icu::UnicodeString formatted;
        formatter_->format(static_cast<UDate>(millis), formatted);
        std::string out;
        formatted.toUTF8String(out);
        return out;
    }

private:
    std::unique_ptr<icu::DateFormat> formatter_;
};

}  // namespace

// The names in parentheses are the parameters, which hide the members. Lower case matters because
// problems() looks the fingerprint up in the pins byte for byte.
TLSCertificateReport::TLSCertificateReport(std::string host, int port, std::string fingerprint,
                                           X509Summary summary, int chainLength)
    : host(std::move(host)),
      port(port),
      fingerprint(text::lowercased(fingerprint)),
      summary(std::move(summary)),
      chainLength(chainLength) {}

std::optional<TLSCertificateReport> TLSCertificateReport::fromChain(
    std::string host, int port, const std::vector<std::vector<std::uint8_t>>& chain) {
    if (chain.empty()) return std::nullopt;
    auto summary = X509Summary::fromDER(chain.front());
    if (!summary) return std::nullopt;
    // The fingerprint covers the leaf's DER bytes as received, not the parsed summary. The length
    // counts every entry, so a lone leaf gives 1, which problems() needs to call a self-issued
    // leaf self-signed.
    return TLSCertificateReport(std::move(host), port, TLSFingerprint::sha256Hex(chain.front()),
                                std::move(*summary), static_cast<int>(chain.size()));
}

// The last test depends on the earlier ones: untrustedIssuer is added only when nothing else was
// found. With no pins, a matching host and issuerTrusted false, an expired self-issued leaf sent
// alone gives expired and selfSigned; in a chain of two it gives expired alone; unexpired in a
// chain of two it gives untrustedIssuer.
std::vector<Problem> TLSCertificateReport::problems(Date date, bool issuerTrusted,
                                                    const std::set<std::string>& pins) const {
    std::vector<Problem> found;
    if (!pins.empty() && !pins.contains(fingerprint)) found.push_back(Problem::pinMismatch);
    // Both bounds are inclusive: a date equal to notAfter or notBefore raises nothing. A bound
    // missing from the summary isn't judged at all.
    if (summary.notAfter && *summary.notAfter < date) found.push_back(Problem::expired);
    if (summary.notBefore && *summary.notBefore > date) found.push_back(Problem::notYetValid);
    if (!TLSHostMatch::matches(host, summary)) found.push_back(Problem::hostMismatch);
    // A self-issued leaf sent with other certificates is not "self-signed" to the user.
    if (summary.isSelfIssued && chainLength <= 1)
        found.push_back(Problem::selfSigned);
    else if (!issuerTrusted && found.empty())
        found.push_back(Problem::untrustedIssuer);
    return found;
}

std::string TLSCertificateReport::explanations(Date date, bool issuerTrusted,
                                               const std::set<std::string>& pins) const {
    const std::vector<Problem> found = problems(date, issuerTrusted, pins);
    // The organization wins over the common name, and an empty string counts as missing for both,
    // so this wording stays only when neither has text.
    std::string issuer = "an unknown issuer";
    if (const std::string* organization = nonEmpty(summary.issuerOrganization))
        issuer = *organization;
    else if (const std::string* commonName = nonEmpty(summary.issuerCommonName))
        issuer = *commonName;

    if (found.empty())
        return "The certificate of " + host + " couldn't be verified (issued by " + issuer + ").";

    const DateText dateText;
    std::string result;
    for (const Problem problem : found) {
        std::string sentence;
        switch (problem) {
            case Problem::expired:
                // problems() reports expired only when notAfter is set, and notYetValid only when
                // notBefore is; the dereferences here and in the next case rely on that.
                sentence = "The certificate of " + host + " expired on " + dateText(*summary.notAfter) + ".";
                break;
            case Problem::notYetValid:
                sentence = "The certificate of " + host + " isn't valid until " +
                           dateText(*summary.notBefore) +
                           LinuxWording::localized(". Check your Mac's date and time.");
                break;
            case Problem::hostMismatch: {
                std::string names;
                const auto add = [&](const std::string& name) {
                    if (!names.empty()) names += ", ";
                    names += name;
                };
                // At most three DNS names are listed, but every IP address: four names and one
                // address give the first three names, then the address. The subject's common name
                // is tried only when both lists yield no text.
                for (std::size_t i = 0; i < summary.dnsNames.size() && i < 3; ++i) add(summary.dnsNames[i]);
                for (const std::string& address : summary.ipAddresses) add(address);
                if (names.empty()) {
                    const std::string* commonName = nonEmpty(summary.subjectCommonName);
                    names = commonName ? *commonName : "another name";
                }
                sentence = "The certificate is for " + names + ", not " + host + ".";
                break;
            }
            case Problem::selfSigned:
                sentence = "The certificate of " + host + " is self-signed: no authority vouches for it.";
                break;
            case Problem::untrustedIssuer:
                sentence = "The certificate of " + host + " was issued by " + issuer +
                           LinuxWording::localized(", which this Mac doesn't trust.");
                break;
            case Problem::pinMismatch:
                sentence =
                    "The certificate of " + host +
                    " changed since you trusted it. If you didn't update or reinstall the server, someone "
                    "may be intercepting the connection.";
                break;
        }
        if (!result.empty()) result.push_back(' ');
        result += sentence;
    }
    return result;
}

std::string TLSCertificateReport::displayFingerprint() const {
    return TLSFingerprint::formatted(fingerprint);
}

std::string TLSCertificateReport::endpointKey() const { return TLSPinning::endpointKey(host, port); }

bool TLSCertificateReport::isPrivateHost() const { return TLSPinning::isPrivateHost(host); }

std::string_view TLSCertificateReport::rawValue(Problem problem) {
    for (const auto& entry : kProblemNames)
        if (entry.value == problem) return entry.name;
    return {};
}

// The match is exact, case included: "Expired" gives nullopt.
std::optional<Problem> TLSCertificateReport::problemFromRawValue(std::string_view raw) {
    for (const auto& entry : kProblemNames)
        if (entry.name == raw) return entry.value;
    return std::nullopt;
}

void JsonCodec<Problem>::write(const JsonWriter& out, Problem value) {
    JsonEnumCodec<Problem, kProblemNames>::write(out, value);
}

JsonResult<Problem> JsonCodec<Problem>::read(const JsonReader& in) {
    return JsonEnumCodec<Problem, kProblemNames>::read(in);
}

void JsonCodec<TLSCertificateReport>::write(const JsonWriter& out, const TLSCertificateReport& value) {
    out.object()
        .set("host", value.host)
        .set("port", value.port)
        .set("fingerprint", value.fingerprint)
        .set("summary", value.summary)
        .set("chainLength", value.chainLength);
}

JsonResult<TLSCertificateReport> JsonCodec<TLSCertificateReport>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    TLSCertificateReport value;
    o.required("host", value.host)
        .required("port", value.port)
        .required("fingerprint", value.fingerprint)
        .required("summary", value.summary)
        .required("chainLength", value.chainLength);
    return o.result(std::move(value));
}

}  // namespace corvane

// Covers the same five fields that the defaulted operator== compares, so equal reports hash alike.
// Leaving a field out would only cost more collisions, but nothing that operator== ignores may be
// mixed in.
std::size_t std::hash<corvane::TLSCertificateReport>::operator()(
    const corvane::TLSCertificateReport& value) const noexcept {
    std::size_t seed = std::hash<std::string>{}(value.host);
    const auto combine = [&](std::size_t hash) {
        corvane::hashCombine(seed, hash);
    };
    combine(std::hash<int>{}(value.port));
    combine(std::hash<std::string>{}(value.fingerprint));
    combine(std::hash<corvane::X509Summary>{}(value.summary));
    combine(std::hash<int>{}(value.chainLength));
    return seed;
}
