/*
 * Gives a message summary its keys, flag changes, list order, text search, JSON form and hash. The
 * key builders nest: the account-scoped key wraps the mailbox-scoped one, and uidInKey takes the
 * UID back off the end of either. Flag lookup and flag change share one case-blind comparison, so
 * both agree on what counts as the same flag. The JSON reader collects into plain temporaries
 * where the record holds a packed or shared type, then assigns them.
 */
#include "Accounts/MessageSummary.h"

#include <algorithm>
#include <charconv>

#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Flags are almost always ASCII; only others pay for Unicode case mapping.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (text::isASCII(a) && text::isASCII(b)) return text::equalsIgnoringAsciiCase(a, b);
    return text::lowercased(a) == text::lowercased(b);
}

}  // namespace

std::string MessageSummary::baseID() const {
    std::string key = mailbox;
    key += keySeparator;
    key += std::to_string(uid);
    return key;
}

// Puts the account in front of baseID(), so the UID stays the last part and uidInKey() reads both
// forms.
std::string MessageSummary::accountScopedID(const Uuid& account) const {
    std::string key = account.string();
    key += keySeparator;
    key += baseID();
    return key;
}

std::string MessageSummary::id() const { return accountID ? accountScopedID(*accountID) : baseID(); }

std::optional<std::uint32_t> MessageSummary::uidInKey(std::string_view key) {
    // Cuts at the last separator, because an account-scoped key holds two, and a mailbox path may
    // itself begin with one.
    const std::size_t cut = key.rfind(keySeparator);
    // A separator at the very end leaves no digits to parse; checking it here keeps the range
    // handed to from_chars from being empty.
    if (cut == std::string_view::npos || cut + 1 == key.size()) return std::nullopt;
    std::uint32_t uid = 0;
    const auto [end, error] = std::from_chars(key.data() + cut + 1, key.data() + key.size(), uid);
    // from_chars stops at the first character that isn't a digit and still reports success, so the
    // end has to be checked as well: "42x" leaves it short of the key's end. "4294967296" doesn't
    // fit 32 bits and comes back as an error.
    if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return uid;
}

bool MessageSummary::hasFlag(std::string_view flag) const {
    return std::any_of(flags.begin(), flags.end(),
                       [&](std::string_view f) { return equalsIgnoringCase(f, flag); });
}

void MessageSummary::setFlag(std::string_view flag, bool on) {
    // Removing first keeps the flag from being listed twice: with "\seen" stored, setting "\Seen"
    // leaves just "\Seen". The flag moves to the end of the pushed order even when it was already
    // set.
    flags.eraseIf([&](std::string_view f) { return equalsIgnoringCase(f, flag); });
    if (on) flags.push_back(flag);
}

std::string MessageSummary::senderName() const {
    if (from.empty()) return "(no sender)";
    const MailAddress& sender = from.front();
    return sender.name ? *sender.name : sender.email;
}

// Both comparisons are strict, so a summary never sorts before itself, as std::sort requires of
// its comparator.
bool MessageSummary::newestFirst(const MessageSummary& a, const MessageSummary& b) {
    if (a.date != b.date) return a.date > b.date;
    return a.uid > b.uid;
}

MessageSummary MessageSummary::tagged(std::optional<Uuid> account) const {
    MessageSummary copy = *this;
    copy.accountID = account;
    return copy;
}

// Works in two steps: the search is cut into folded words, then each word is looked for as a
// substring of the folded fields. A blank search matches every summary.
bool MessageSummary::matches(std::string_view search) const {
    const std::string_view trimmed = text::trimSpacesAndTabs(search);
    if (trimmed.empty()) return true;

    std::vector<std::string> pieces;
    const std::string lower = text::lowercased(trimmed);
    std::size_t start = 0;
    // Splits at the space character alone, so a tab inside the search stays part of its word. In
    // "foo  bar" the words are 0 to 3 and 5 to 8; the empty stretch at 4 between the two spaces is
    // skipped. The last word ends at size 8, start becomes 9 and the loop stops.
    while (start <= lower.size()) {
        std::size_t end = lower.find(' ', start);
        if (end == std::string::npos) end = lower.size();
        if (end > start) pieces.push_back(text::foldedForSearch(std::string_view(lower).substr(start, end - start)));
        start = end + 1;
    }
    if (pieces.empty()) return true;

    // Case and diacritics are folded away on both sides, so "cafe" finds "Café".
    std::vector<std::string> fields;
    fields.reserve(2 + from.size() + to.size() + cc.size());
    fields.push_back(text::foldedForSearch(subject));
    fields.push_back(text::foldedForSearch(snippet));
    // An address is one field in the form "Name <email>", so a word may match the name, the
    // address or the bracket between them. With no name, or an empty one, the address stands alone
    // without brackets.
    for (const auto* list : {&from, &to, &cc})
        for (const MailAddress& address : *list)
            fields.push_back(text::foldedForSearch(address.name && !address.name->empty()
                                                       ? *address.name + " <" + address.email + ">"
                                                       : address.email));

    // The words may be found in different fields: "ann invoice" matches a message from Ann with
    // "invoice" in its subject. One word can't match across two fields, since they are searched
    // separately.
    return std::all_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const std::string& field) { return field.find(piece) != std::string::npos; });
    });
}

namespace {

// Skips the call altogether when the value is absent, so the object gets no such key.
template <class T>
void setPresent(JsonObjectWriter& object, std::string_view key, const HeapOptional<T>& value) {
    if (value) object.set(key, *value);
}

// The JSON reader fills a std::optional, and its value is then moved into the heap-held one. When
// no value arrives, out is left as it was, which in read() below is still absent.
template <class T>
void readOptional(JsonObjectReader& object, std::string_view key, HeapOptional<T>& out) {
    std::optional<T> value;
    object.optional(key, value);
    if (value) out = std::move(*value);
}

void setPresent(JsonObjectWriter& object, std::string_view key, const OptionalText& value) {
    if (value) object.set(key, std::string(*value));
}

// Unlike the template above, this assigns even when nothing was read, so an absent key clears out.
void readOptional(JsonObjectReader& object, std::string_view key, OptionalText& out) {
    std::optional<std::string> value;
    object.optional(key, value);
    out = value;
}

}  // namespace

void JsonCodec<MessageSummary>::write(const JsonWriter& out, const MessageSummary& value) {
    JsonObjectWriter object = out.object();
    object.set("uid", value.uid)
        .set("mailbox", value.mailbox.str())
        .set("subject", value.subject.str())
        .set("from", value.from)
        .set("to", value.to)
        .set("cc", value.cc)
        .set("date", value.date)
        .set("messageID", value.messageID)
        .set("flags", value.flags)
        .set("size", value.size)
        .set("hasAttachments", value.hasAttachments)
        .set("snippet", value.snippet)
        .set("references", value.references)
        .set("accountID", value.accountID)
        .set("attachmentNames", value.attachmentNames);
    // Keys are written sorted, so the order of the calls doesn't show.
    setPresent(object, "inReplyTo", value.inReplyTo);
    setPresent(object, "listInfo", value.listInfo);
    setPresent(object, "labels", value.labels);
}

JsonResult<MessageSummary> JsonCodec<MessageSummary>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    MessageSummary value;
    // The record holds these two as SharedText, so they are read into plain strings and moved in
    // once the fields are read.
    std::string mailbox;
    std::string subject;
    o.required("uid", value.uid)
        .required("mailbox", mailbox)
        .required("subject", subject)
        .required("from", value.from)
        .required("to", value.to)
        .required("cc", value.cc)
        .required("date", value.date)
        .optional("messageID", value.messageID)
        .required("flags", value.flags)
        .required("size", value.size)
        .required("hasAttachments", value.hasAttachments)
        .required("snippet", value.snippet)
        .optional("references", value.references)
        .optional("accountID", value.accountID)
        .optional("attachmentNames", value.attachmentNames);
    readOptional(o, "inReplyTo", value.inReplyTo);
    readOptional(o, "listInfo", value.listInfo);
    readOptional(o, "labels", value.labels);
    value.mailbox = std::move(mailbox);
    value.subject = std::move(subject);
    // The reads above aren't checked one by one; the reader keeps track of failure, and result()
    // turns it into the error or hands over the value.
    return o.result(std::move(value));
}

}  // namespace corvane

// Mixes in every field the defaulted equality compares. A field added to the struct can be left
// out here without breaking lookups, but one that equality ignores must not be mixed in, or equal
// summaries would hash apart.
std::size_t std::hash<corvane::MessageSummary>::operator()(const corvane::MessageSummary& value) const noexcept {
    std::size_t seed = std::hash<std::uint32_t>{}(value.uid);
    auto mix = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    const std::hash<std::string> text;
    auto texts = [&](const corvane::FlagList& list) {
        // The length goes in ahead of the items, so neighbouring lists don't run together: one
        // address in To and none in Cc feeds 1, address, 0, while the reverse feeds 0, 1, address.
        mix(list.size());
        for (const std::string_view item : list) mix(std::hash<std::string_view>{}(item));
    };
    auto addresses = [&](const corvane::AddressList& list) {
        mix(list.size());
        for (const corvane::MailAddress& address : list) mix(std::hash<corvane::MailAddress>{}(address));
    };
    // std::hash of a string and of its view agree.
    auto optionalText = [&](const auto& field) {
        // The added 1 sets a present text whose hash is 0 apart from an absent one. A hash at the
        // top of the range wraps to 0, which costs no more than a collision.
        mix(field ? std::hash<std::string_view>{}(std::string_view(*field)) + 1 : 0);
    };
    // A present but empty list mixes 1 and then 0, an absent one a single 0, so the two differ in
    // what they feed in.
    auto optionalTexts = [&](const auto& field) {
        if (field) {
            mix(1);
            mix(field->size());
            for (const std::string_view item : *field) mix(std::hash<std::string_view>{}(item));
        } else {
            mix(0);
        }
    };
    mix(text(value.mailbox));
    mix(text(value.subject));
    addresses(value.from);
    addresses(value.to);
    addresses(value.cc);
    mix(std::hash<corvane::Date::rep>{}(value.date.time_since_epoch().count()));
    optionalText(value.messageID);
    optionalText(value.inReplyTo);
    texts(value.flags);
    mix(std::hash<std::int64_t>{}(value.size));
    mix(value.hasAttachments ? 1 : 0);
    mix(text(value.snippet));
    optionalTexts(value.references);
    mix(value.accountID ? std::hash<corvane::Uuid>{}(*value.accountID) + 1 : 0);
    mix(value.listInfo ? std::hash<corvane::ListHeaders>{}(*value.listInfo) + 1 : 0);
    optionalTexts(value.attachmentNames);
    optionalTexts(value.labels);
    return seed;
}
