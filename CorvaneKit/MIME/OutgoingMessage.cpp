/*
 * Builds the outgoing message value, gives it an identifier when the caller has none, and derives
 * from its address lists who receives it and whether the addresses are acceptable. The constructor
 * checks no address and allRecipients() returns them unchecked, so validateAddresses() has to
 * succeed before the list is used for sending. The hash at the end walks the same fields that the
 * defaulted equality compares.
 */
#include "MIME/OutgoingMessage.h"

#include <unordered_set>

#include "MIME/EnvelopeAddress.h"
#include "MIME/MessageComposer.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

OutgoingMessage::OutgoingMessage(MailAddress from, std::vector<MailAddress> to,
                                 std::vector<MailAddress> cc, std::vector<MailAddress> bcc,
                                 std::string subject, std::string body,
                                 std::optional<std::string> inReplyTo,
                                 std::vector<std::string> references, Date date,
                                 std::optional<std::string> messageID,
                                 std::vector<OutgoingAttachment> attachments,
                                 std::optional<std::string> htmlBody)
    : from(std::move(from)),
      to(std::move(to)),
      cc(std::move(cc)),
      bcc(std::move(bcc)),
      subject(std::move(subject)),
      body(std::move(body)),
      inReplyTo(std::move(inReplyTo)),
      references(std::move(references)),
      date(date),
      attachments(std::move(attachments)),
      htmlBody(std::move(htmlBody)) {
    // A given Message-ID is taken as it is, even when empty. The parameter hides the member of the
    // same name, hence this->.
    if (messageID) {
        this->messageID = std::move(*messageID);
    } else {
        // The sender's domain; the local one when the sender has none.
        const std::string& email = this->from.email;
        // The last "@" counts, because a quoted local part may hold one too: "a@b"@Example.org
        // gives example.org. An address without "@", or ending in it, leaves the domain empty, and
        // makeMessageID() then falls back to the local one.
        auto at = email.rfind('@');
        std::string domain;
        if (at != std::string::npos) domain = text::lowercased(std::string_view(email).substr(at + 1));
        this->messageID = makeMessageID(domain);
    }
}

std::string OutgoingMessage::makeMessageID(std::string_view domain) {
    std::string id = "<";
    // The hyphens stay in, unlike in OutgoingAttachment::makeContentID(), so the whole UUID stands
    // before the "@".
    for (char c : Uuid::random().string()) {
        id += text::asciiLower(c);
    }
    id += '@';
    id += domain.empty() ? MessageComposer::localDomain : domain;
    id += '>';
    return id;
}

std::vector<std::string> OutgoingMessage::allRecipients() const {
    std::vector<std::string> result;
    std::unordered_set<std::string> seen;
    for (const auto* list : {&to, &cc, &bcc, &envelopeBcc}) {
        for (const auto& address : *list) {
            if (seen.insert(text::lowercased(address.email)).second) result.push_back(address.email);
        }
    }
    return result;
}

std::expected<void, MailError> OutgoingMessage::validateAddresses() const {
    if (auto checked = EnvelopeAddress::validate(from.email, "sender"); !checked) return checked;
    // Each list goes with the field name handed to the check. envelopeBcc has no header of its
    // own, so it is checked as "Bcc". replyTo is checked although allRecipients() leaves it out.
    const std::pair<const std::vector<MailAddress>*, std::string_view> groups[] = {
        {&to, "To"}, {&cc, "Cc"}, {&bcc, "Bcc"}, {&replyTo, "Reply-To"}, {&envelopeBcc, "Bcc"}};
    for (const auto& [list, field] : groups) {
        for (const auto& address : *list) {
            if (auto checked = EnvelopeAddress::validate(address.email, field); !checked) return checked;
        }
    }
    return {};
}

}  // namespace corvane

std::size_t std::hash<corvane::OutgoingMessage>::operator()(
    const corvane::OutgoingMessage& m) const noexcept {
    std::size_t h = 0;
    auto mix = [&h](std::size_t v) { corvane::hashCombine(h, v); };
    auto text = [](const std::string& s) { return std::hash<std::string>{}(s); };
    auto optional = [&](const std::optional<std::string>& s) { return s ? text(*s) + 1 : 0; };
    auto addresses = [&](const std::vector<corvane::MailAddress>& list) {
        // The length goes in first so that neighbouring lists stay distinct: one address in To and
        // none in Cc mixes 1, a, 0, while the reverse mixes 0, 1, a.
        mix(list.size());
        for (const auto& a : list) mix(std::hash<corvane::MailAddress>{}(a));
    };
    mix(std::hash<corvane::MailAddress>{}(m.from));
    addresses(m.to);
    addresses(m.cc);
    addresses(m.bcc);
    mix(text(m.subject));
    mix(text(m.body));
    mix(optional(m.inReplyTo));
    mix(m.references.size());
    for (const auto& r : m.references) mix(text(r));
    mix(std::hash<long long>{}(static_cast<long long>(m.date.time_since_epoch().count())));
    mix(text(m.messageID));
    mix(m.attachments.size());
    for (const auto& a : m.attachments) mix(std::hash<corvane::OutgoingAttachment>{}(a));
    mix(optional(m.htmlBody));
    addresses(m.replyTo);
    addresses(m.envelopeBcc);
    mix(optional(m.draftFormat));
    return h;
}
