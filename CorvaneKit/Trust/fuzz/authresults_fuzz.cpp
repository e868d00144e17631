// Fuzz target for the Authentication-Results reader and what is built on it: the whole input as
// one field value, and the input as a header block whose Authentication-Results fields are
// evaluated for several providers, with the verdicts and the impersonation rule read from the
// outcome. Any bytes in: no crash, no hang, and the outcome's invariants hold. Built with AFL++ by
// ./run-afl-authresults; the seed corpus in authresults-corpus/ replays as an ordinary test
// (AuthResultsFuzzCorpusReplayTests), which calls corvaneAuthResultsFuzzOne directly because the
// test binary holds two fuzz targets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MIME/MailAddress.h"
#include "MIME/MessageHeaders.h"
#include "Trust/AuthenticationResults.h"
#include "Trust/AuthenticationResultsHeader.h"
#include "Trust/Lookalike.h"

namespace {

using namespace corvane;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void checkHeader(const std::optional<AuthenticationResultsHeader>& header) {
    if (!header) return;
    // An unbalanced double quote keeps ";" and spaces inside a piece, so only "=" and the first
    // word's end are certain.
    check(header->authservID.find_first_of(" \t=") == std::string::npos);
    for (const auto& result : header->results) {
        check(!result.method.empty() && !result.result.empty());
        check(result.method != "none");
        check(result.method.find_first_of("/=") == std::string::npos);
    }
}

void checkOutcome(const SenderAuthentication& auth) {
    check(auth.authservID.has_value() == auth.verifiedBy.has_value());
    check(auth.authservID.has_value() != auth.notVerifiedReason.has_value());
    for (const auto& result : auth.dkim) check(result.method == "dkim");
    if (auth.spf) check(auth.spf->method == "spf");
    if (auth.dmarc) check(auth.dmarc->method == "dmarc");
    if (auth.compauth) check(auth.compauth->method == "compauth");
    (void)auth.dkimVerdict();
    (void)auth.spfDomain();
    (void)auth.dkimPassDomain();
}

}  // namespace

extern "C" int corvaneAuthResultsFuzzOne(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkHeader(AuthenticationResultsHeader::parse(input));

    const MessageHeaders headers = MessageHeaders::parse(input);
    const std::vector<std::string> values = headers.all("Authentication-Results");
    for (const auto& value : values) checkHeader(AuthenticationResultsHeader::parse(value));

    std::optional<MailAddress> from;
    if (const auto field = headers.first("From")) {
        const auto addresses = MailAddress::parseList(*field);
        if (!addresses.empty()) from = addresses.front();
    }
    const std::optional<std::string_view> name =
        from && from->name ? std::optional<std::string_view>(*from->name) : std::nullopt;
    const std::optional<std::string_view> address =
        from ? std::optional<std::string_view>(from->email) : std::nullopt;

    for (const char* host :
         {"imap.gmail.com", "imap.mail.me.com", "outlook.office365.com", "mail.unknown.example"}) {
        const auto auth = AuthenticationResults::evaluate(values, host);
        checkOutcome(auth);
        (void)auth.isSuspicious(name, address);
    }
    // Trusting the top field's own authserv-id, as a caller with its own server would.
    if (!values.empty()) {
        if (const auto top = AuthenticationResultsHeader::parse(values.front())) {
            const auto auth = AuthenticationResults::evaluate(
                values, "mail.unknown.example",
                AuthenticationResults::Trust::alsoAuthservIDs({top->authservID}));
            checkOutcome(auth);
        }
    }
    (void)SenderAuthentication::mentionsKnownBrand(name);
    if (address) (void)Lookalike::check(name, *address, {});
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneAuthResultsFuzzOne(data, size);
}
#endif
