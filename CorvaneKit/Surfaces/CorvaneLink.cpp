/*
 * Writes a link's place as URL text and reads such text back. url picks the form by the
 * alternative the variant holds; fromString checks the prefix and the URL's form, splits path from
 * query, and hands the parts to messageLink or MailtoRequest. Reading settles only the form of a
 * link: knownMessage is the separate step that compares a message link's mailbox with the caller's
 * list.
 */
#include "Surfaces/CorvaneLink.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "Accounts/Mailbox.h"
#include "Support/Text.h"
#include "Surfaces/LinkEncoding.h"

namespace corvane {
namespace {

constexpr std::string_view kPrefix = "corvane://";

const URLComponents& inboxURL() {
    static const URLComponents url = *URLComponents::parse("corvane://inbox");
    return url;
}

std::optional<CorvaneLink> messageLink(const std::vector<std::string_view>& pieces) {
    // "message/ID/INBOX/42" gives four pieces, the word "message" included.
    if (pieces.size() != 4) return std::nullopt;
    const auto accountID = Uuid::parse(pieces[1]);
    if (!accountID) return std::nullopt;
    // Decoding comes after the split, so %2F in a mailbox path becomes a slash without making a
    // fifth piece.
    auto mailbox = text::percentDecoded(pieces[2]);
    if (!mailbox) return std::nullopt;
    const auto uid = text::parseInteger(pieces[3]);
    // The range is checked before the cast, which would turn 4294967296 into 0.
    if (!uid || *uid < 0 || *uid > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return CorvaneLink::message(*accountID, std::move(*mailbox), static_cast<std::uint32_t>(*uid));
}

}  // namespace

URLComponents CorvaneLink::url() const {
    std::string text(kPrefix);
    if (const auto* message = std::get_if<Message>(&place_)) {
        text += "message/";
        message->accountID.appendString(text);
        text += '/';
        text += LinkEncoding::encoded(message->mailbox, "-._~");
        text += '/';
        text += std::to_string(message->uid);
    } else if (const auto* request = std::get_if<MailtoRequest>(&place_)) {
        text += "compose";
        const std::string query = request->queryString();
        if (!query.empty()) text += '?' + query;
    } else {
        text += "inbox";
    }
    auto url = URLComponents::parse(LinkEncoding::encodingNonASCII(text));
    return url ? std::move(*url) : inboxURL();
}

std::optional<CorvaneLink> CorvaneLink::fromString(std::string_view text) {
    if (text.size() < kPrefix.size() || text::asciiLowercased(text.substr(0, kPrefix.size())) != kPrefix) {
        return std::nullopt;
    }
    // Only a well-formed URL in UTF-8 is read; its parts are then taken from the text as
    // written, so a fragment stays part of the last path piece or of the query.
    if (!text::isValidUtf8(text) || !URLComponents::parse(text)) return std::nullopt;
    const std::string_view rest = text.substr(kPrefix.size());
    const std::size_t question = rest.find('?');
    const std::string_view path = rest.substr(0, question);
    // Without the npos case, question + 1 would wrap to 0 and the path would be read as the query.
    const std::string_view query = question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);

    const std::vector<std::string_view> pieces = text::nonEmptyPieces(path, '/');
    if (pieces.empty()) return std::nullopt;
    // The lowercased copy serves only to choose the place; the pieces themselves keep their case
    // for the mailbox path.
    const std::string first = text::asciiLowercased(pieces.front());
    if (first == "message") return messageLink(pieces);
    if (first == "compose") return compose(MailtoRequest::fromHeaderFields(query));
    if (first == "inbox") return inbox();
    return std::nullopt;
}

std::optional<CorvaneLink::Message> CorvaneLink::knownMessage(std::span<const Mailbox> knownMailboxes) const {
    const auto* message = std::get_if<Message>(&place_);
    if (message == nullptr) return std::nullopt;
    // Only the path is compared; neither accountID nor uid is looked up here.
    const bool known = std::ranges::any_of(knownMailboxes, [&](const Mailbox& mailbox) { return mailbox.path == message->mailbox; });
    if (!known) return std::nullopt;
    return *message;
}

}  // namespace corvane
