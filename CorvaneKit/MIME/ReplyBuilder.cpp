/*
 * Turns a received message into a first draft by picking addresses, prefixing the subject and
 * composing a text body. A reply chooses its main recipients first, because the copy list leaves
 * out whoever is already there; it then puts an attribution line above the quoted text and extends
 * the references. A forward fills in only subject and body, with header lines and unquoted text.
 * Both bodies start with two line feeds, by which Signature::apply knows to put the signature
 * above them.
 */
#include "MIME/ReplyBuilder.h"

#include "MIME/ParsedMessage.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <array>
#include <chrono>
#include <memory>
#include <unordered_set>

namespace corvane {
namespace {

// "Name <address>" when the address has a display name, else the bare address.
std::string forwardedForm(const MailAddress& address) {
    if (address.name && !address.name->empty()) return *address.name + " <" + address.email + ">";
    return address.email;
}

std::string joinForwarded(const std::vector<MailAddress>& addresses) {
    std::string out;
    for (const auto& address : addresses) {
        if (!out.empty()) out += ", ";
        out += forwardedForm(address);
    }
    return out;
}


}  // namespace

ReplyBuilder::Draft ReplyBuilder::reply(const ParsedMessage& message, bool all,
                                        const std::vector<std::string>& myAddresses) {
    // Held in lower case, so each address looked up below must be lowercased too, or the user's
    // own would not be recognised.
    std::unordered_set<std::string> own;
    for (const auto& address : myAddresses) own.insert(text::lowercased(address));

    const std::vector<MailAddress>& candidates = message.replyTo.empty() ? message.from : message.replyTo;
    bool someoneElse = false;
    // One address that is not the user's is enough; the candidate list is then taken whole.
    for (const auto& candidate : candidates)
        someoneElse = someoneElse || !own.contains(text::lowercased(candidate.email));

    Draft draft;
    // Answering one's own sent message goes to the people it was sent to.
    if (!candidates.empty() && someoneElse)
        draft.to = candidates;
    else
        draft.to = message.to.empty() ? candidates : message.to;

    if (all) {
        // Starts from the user's own addresses and the chosen recipients, so neither gets a copy.
        // The insert succeeds only at a first sighting, which also drops repeats: with To "a, b",
        // Cc "B, c" and the reply going to a, the copies are b and c.
        std::unordered_set<std::string> seen = own;
        for (const auto& address : draft.to) seen.insert(text::lowercased(address.email));
        for (const auto* list : {&message.to, &message.cc}) {
            for (const auto& address : *list) {
                if (seen.insert(text::lowercased(address.email)).second) draft.cc.push_back(address);
            }
        }
    }

    draft.subject = prefixedSubject(message.subject, "Re:");

    std::string name = "someone";
    if (!message.from.empty()) name = message.from.front().shownName();
    draft.body =
        "\n\nOn " + attributionDate(message.date) + ", " + name + " wrote:\n" + quote(message.plainText());

    draft.inReplyTo = message.messageID;
    draft.references = message.references;
    if (message.messageID) {
        // The answered message's ID goes last in the chain, unless the chain already holds it.
        bool present = false;
        for (const auto& reference : draft.references) present = present || reference == *message.messageID;
        if (!present) draft.references.push_back(*message.messageID);
    }
    return draft;
}

ReplyBuilder::Draft ReplyBuilder::forward(const ParsedMessage& message) {
    std::string body = "\n\n---------- Forwarded message ----------\n";
    // From and Subject lines are written even when empty; Date, To and Cc are left out when there
    // is nothing to show.
    body += "From: " + joinForwarded(message.from) + "\n";
    if (message.date) body += "Date: " + attributionDate(message.date) + "\n";
    body += "Subject: " + message.subject + "\n";
    if (!message.to.empty()) body += "To: " + joinForwarded(message.to) + "\n";
    if (!message.cc.empty()) body += "Cc: " + joinForwarded(message.cc) + "\n";
    body += "\n";
    body += message.plainText();

    Draft draft;
    draft.subject = prefixedSubject(message.subject, "Fwd:");
    draft.body = std::move(body);
    return draft;
}

std::string ReplyBuilder::quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 2);
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        const std::string_view line =
            text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        // Existing marks get no space in front, so "a", "" and "> b" become "> a", ">" and ">> b".
        // A text ending in LF yields a final ">" line.
        out += line.empty() || line.starts_with('>') ? ">" : "> ";
        out += line;
        if (lf == std::string_view::npos) break;
        out += '\n';
        start = lf + 1;
    }
    return out;
}

std::string ReplyBuilder::attributionDate(std::optional<Date> date) {
    if (!date) return {};
    UErrorCode status = U_ZERO_ERROR;
    // The fixed locale keeps day and month names English whatever the system language; the quoted
    // 'at' is literal text, not pattern letters.
    icu::SimpleDateFormat format(icu::UnicodeString::fromUTF8("EEE, d MMM yyyy 'at' HH:mm"),
                                 icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) return {};
    // The zone of the moment, not the one ICU cached at start-up.
    format.adoptTimeZone(icu::TimeZone::detectHostTimeZone());
    const auto millis = std::chrono::floor<std::chrono::milliseconds>(*date).time_since_epoch().count();
    icu::UnicodeString formatted;
    format.format(static_cast<UDate>(millis), formatted);
    std::string out;
    formatted.toUTF8String(out);
    return out;
}

std::string ReplyBuilder::prefixedSubject(std::string_view subject, std::string_view prefix) {
    const std::string_view trimmed = text::trimSpacesAndTabs(subject);
    // Only the beginning can hold a prefix: a subject of megabytes is not lowercased whole. The
    // cut ends on a character's boundary.
    std::string_view beginning = trimmed.substr(0, 32);
    // Looks at the first byte left out: the bit pattern 10xxxxxx means the cut falls inside a
    // character. A two-byte character at offsets 31 and 32 shrinks the beginning to 31 bytes.
    while (beginning.size() < trimmed.size() && !beginning.empty() &&
           (static_cast<unsigned char>(trimmed[beginning.size()]) & 0xC0) == 0x80)
        beginning.remove_suffix(1);
    const std::string lower = text::lowercased(beginning);
    static constexpr std::array<std::string_view, 3> replyBeginnings{"re:", "aw:", "sv:"};
    static constexpr std::array<std::string_view, 2> forwardBeginnings{"fwd:", "fw:"};
    // Reply and forward marks are judged apart: replying to "AW: Plan" keeps it, while replying to
    // "Fwd: Plan" gives "Re: Fwd: Plan".
    const bool isReply = prefix == "Re:";
    bool known = lower.starts_with(text::lowercased(prefix));
    if (isReply)
        for (auto b : replyBeginnings) known = known || lower.starts_with(b);
    else
        for (auto b : forwardBeginnings) known = known || lower.starts_with(b);
    if (known) return std::string(trimmed);
    std::string out(prefix);
    out += ' ';
    out += trimmed;
    return out;
}

}  // namespace corvane

namespace {
void combine(std::size_t& seed, std::size_t value) {
    corvane::hashCombine(seed, value);
}
}  // namespace

std::size_t std::hash<corvane::ReplyBuilder::Draft>::operator()(
    const corvane::ReplyBuilder::Draft& draft) const noexcept {
    std::size_t seed = 0;
    const std::hash<std::string> text;
    const std::hash<corvane::MailAddress> address;
    // List sizes go in before the elements, so moving an address from one list to the other
    // changes the sequence that is hashed.
    combine(seed, draft.to.size());
    for (const auto& a : draft.to) combine(seed, address(a));
    combine(seed, draft.cc.size());
    for (const auto& a : draft.cc) combine(seed, address(a));
    combine(seed, text(draft.subject));
    combine(seed, text(draft.body));
    // Adding 1 tells a present ID whose hash is 0 from an absent one.
    combine(seed, draft.inReplyTo ? text(*draft.inReplyTo) + 1 : 0);
    combine(seed, draft.references.size());
    for (const auto& r : draft.references) combine(seed, text(r));
    return seed;
}
