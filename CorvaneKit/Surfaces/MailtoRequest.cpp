#include "Surfaces/MailtoRequest.h"

#include <functional>
#include <utility>

#include "Support/HashCombine.h"
#include "Support/Text.h"
#include "Support/URLComponents.h"
#include "Surfaces/LinkEncoding.h"
#include "Trust/RecipientGuard.h"

namespace corvane {
namespace {

constexpr std::string_view kMailtoPrefix = "mailto:";
// What a query value keeps unencoded besides letters, marks and numbers.
constexpr std::string_view kQueryKept = "-._~@!$'()*,;:/";

void appendField(std::string& out, std::string_view name, std::string_view value) {
    if (!out.empty()) out += '&';
    out += name;
    out += '=';
    out += LinkEncoding::encoded(LinkEncoding::crlfLineBreaks(value), kQueryKept);
}

std::string joined(const std::vector<std::string>& entries) {
    std::string out;
    for (const auto& entry : entries) {
        if (!out.empty()) out += ',';
        out += entry;
    }
    return out;
}

// The entries of a raw address list that the recipient guard accepts as one address each, as
// written. A link that smuggles a line break, a hidden character or a second address into an
// entry loses that entry.
void appendAddressList(std::vector<std::string>& out, std::string_view raw) {
    const std::string decoded = LinkEncoding::lfLineBreaks(text::percentDecodedOrAsWritten(raw));
    for (const std::string_view piece : text::nonEmptyPieces(decoded, ',')) {
        const std::string_view entry = text::trimWhitespace(piece);
        if (entry.empty()) continue;
        if (RecipientGuard::validate(entry)) out.emplace_back(entry);
    }
}

}  // namespace

std::string MailtoRequest::queryString() const {
    std::string out;
    if (!to.empty()) appendField(out, "to", joined(to));
    if (!cc.empty()) appendField(out, "cc", joined(cc));
    if (!bcc.empty()) appendField(out, "bcc", joined(bcc));
    if (!subject.empty()) appendField(out, "subject", subject);
    if (!body.empty()) appendField(out, "body", body);
    if (inReplyTo && !inReplyTo->empty()) appendField(out, "in-reply-to", *inReplyTo);
    return out;
}

MailtoRequest MailtoRequest::fromHeaderFields(std::string_view query, std::vector<std::string> to) {
    MailtoRequest request;
    request.to = std::move(to);
    for (const std::string_view piece : text::nonEmptyPieces(query, '&')) {
        const std::size_t equals = piece.find('=');
        const std::string_view rawName = piece.substr(0, equals);
        const std::string_view rawValue = equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);
        const std::string name = text::asciiLowercased(text::percentDecodedOrAsWritten(rawName));

        if (name == "to" || name == "cc" || name == "bcc") {
            appendAddressList(name == "to" ? request.to : name == "cc" ? request.cc : request.bcc, rawValue);
            continue;
        }
        if (name != "subject" && name != "body" && name != "in-reply-to") continue;  // attach= among them
        std::string value = LinkEncoding::lfLineBreaks(text::percentDecodedOrAsWritten(rawValue));
        if (name == "subject") {
            // A subject is a header line: line breaks and hidden characters go.
            request.subject = RecipientGuard::cleaned(value, kMaxSubjectCharacters);
        } else if (name == "body") {
            request.body = RecipientGuard::removingControlCharacters(value);
        } else {
            // Only a well-formed Message-ID may reach the In-Reply-To header; an empty field (or
            // any other) clears an earlier one.
            request.inReplyTo = RecipientGuard::safeMessageID(value);
        }
    }
    return request;
}

std::optional<MailtoRequest> MailtoRequest::fromString(std::string_view text) {
    if (text.size() < kMailtoPrefix.size() || text::asciiLowercased(text.substr(0, kMailtoPrefix.size())) != kMailtoPrefix) {
        return std::nullopt;
    }
    // Only a well-formed URL in UTF-8 is read; its parts are then taken from the text as
    // written, so a fragment stays part of the address list or of the query's last field.
    if (!text::isValidUtf8(text) || !URLComponents::parse(text)) return std::nullopt;
    const std::string_view rest = text.substr(kMailtoPrefix.size());
    const std::size_t question = rest.find('?');
    std::vector<std::string> to;
    appendAddressList(to, rest.substr(0, question));
    const std::string_view query = question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);
    return fromHeaderFields(query, std::move(to));
}

std::optional<MailtoRequest> MailtoRequest::fromURL(const URLComponents& url) { return fromString(url.string()); }

void JsonCodec<MailtoRequest>::write(const JsonWriter& out, const MailtoRequest& request) {
    out.object()
        .set("to", request.to)
        .set("cc", request.cc)
        .set("bcc", request.bcc)
        .set("subject", request.subject)
        .set("body", request.body)
        .set("inReplyTo", request.inReplyTo);
}

JsonResult<MailtoRequest> JsonCodec<MailtoRequest>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    MailtoRequest request;
    o.required("to", request.to)
        .required("cc", request.cc)
        .required("bcc", request.bcc)
        .required("subject", request.subject)
        .required("body", request.body)
        .optional("inReplyTo", request.inReplyTo);
    return o.result(std::move(request));
}

}  // namespace corvane

std::size_t std::hash<corvane::MailtoRequest>::operator()(const corvane::MailtoRequest& request) const noexcept {
    std::size_t seed = 0;
    const std::hash<std::string> text;
    for (const auto* list : {&request.to, &request.cc, &request.bcc}) {
        corvane::hashCombine(seed, list->size());
        for (const auto& entry : *list) corvane::hashCombine(seed, text(entry));
    }
    corvane::hashCombine(seed, text(request.subject));
    corvane::hashCombine(seed, text(request.body));
    corvane::hashCombine(seed, request.inReplyTo ? text(*request.inReplyTo) : 0);
    return seed;
}
