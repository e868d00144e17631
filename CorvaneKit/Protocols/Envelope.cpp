/*
 * Fills an Envelope from the ten positions of an ENVELOPE list, with one template that serves both
 * built values and views. From is read before Sender and Reply-To, because their setters compare
 * against it and store a list only where it differs. Equality and hashing go through the
 * accessors, so they see the lists as they read and not how they are stored.
 */
#include "Protocols/Envelope.h"

#include <string_view>

#include "MIME/EncodedWord.h"
#include "MIME/ParsedMessage.h"
#include "Protocols/IMAPDate.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// RFC 2047 decoding; most texts hold no encoded word and are taken as they are.
std::string decodedWords(std::string_view text) {
    if (text.find("=?") == std::string_view::npos) return std::string(text);
    return EncodedWord::decode(text);
}

// The first bracketed message id, as ParsedMessage::messageIDs finds it. The usual "<id>" with
// nothing to drop inside is recognised directly; anything else goes to the full reader.
std::optional<std::string> firstBracketedID(std::string_view text) {
    if (!text.empty() && text.front() == '<') {
        for (std::size_t i = 1; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '>') return std::string(text.substr(0, i + 1));
            // A space, control character, non-ASCII byte or second '<' ends the shortcut: "<a@b>"
            // is returned from the loop, "<a @b>" goes to the full reader.
            if (c <= 0x20 || c >= 0x7F || c == '<') break;
        }
    }
    auto ids = ParsedMessage::messageIDs(text);
    if (ids.empty()) return std::nullopt;
    return std::move(ids.front());
}

// The text trimmed of white space and line breaks; texts that begin and end with a visible ASCII
// character (nearly all) are kept without a scan.
std::string trimmed(std::string text) {
    // Bytes from 0x80 fail the first test where char is signed and the second where it is not, so
    // text edged by non-ASCII characters takes the full trim.
    const auto visible = [](char c) { return c > 0x20 && c < 0x7F; };
    if (!text.empty() && visible(text.front()) && visible(text.back())) return text;
    const std::string_view kept = text::trimWhitespaceAndNewlines(text);
    // Equal sizes mean nothing was cut off, so the string can be moved; otherwise kept is a view
    // into text and has to be copied out.
    return kept.size() == text.size() ? std::move(text) : std::string(kept);
}

std::size_t combine(std::size_t seed, std::size_t value) {
    return corvane::hashCombined(seed, value);
}

// The readers below run on IMAPValue and IMAPValueView alike.
template <class Value>
AddressList readAddresses(const Value& list) {
    AddressList::Builder result;
    const auto entries = list.listItems();
    if (!entries) return AddressList();
    // Mailbox, host and name are held at the same time, so each has a scratch string of its own;
    // they stand outside the loop to reuse their storage.
    std::string mailboxScratch;
    std::string hostScratch;
    std::string nameScratch;
    std::string decoded;
    std::string email;
    for (const auto& entry : *entries) {
        const auto parts = entry.listItems();
        if (!parts || parts->size() < 4) continue;
        const auto mailbox = (*parts)[2].textView(mailboxScratch);
        const auto host = (*parts)[3].textView(hostScratch);
        if (!mailbox || !host) continue;
        email.assign(*mailbox).append(1, '@').append(*host);
        std::optional<std::string_view> name;
        if (auto text = (*parts)[0].textView(nameScratch)) {
            if (text->find("=?") != std::string_view::npos) {
                decoded = EncodedWord::decode(*text);
                // text now points into decoded, which therefore lives outside this block and stays
                // unchanged until the append below.
                text = decoded;
            }
            const std::string_view kept = text::trimWhitespaceAndNewlines(*text);
            // A name of nothing but white space counts as no name.
            if (!kept.empty()) name = kept;
        }
        result.append(name, text::trimWhitespaceAndNewlines(email));
    }
    return result.build();
}

// Items missing at the end of a short list count as NIL.
template <class Items>
void readEnvelope(Envelope& envelope, const Items& items) {
    // One scratch string is enough for the text items, since each view is used up before text() is
    // called again.
    std::string scratch;
    const auto text = [&](std::size_t index) -> std::optional<std::string_view> {
        if (index >= items.size()) return std::nullopt;
        return items[index].textView(scratch);
    };
    const auto addressesAt = [&](std::size_t index) {
        return index < items.size() ? readAddresses(items[index]) : AddressList();
    };
    if (const auto date = text(0)) envelope.date = IMAPDate::parse(*date);
    if (const auto subject = text(1)) envelope.subject = decodedWords(*subject);
    envelope.from = addressesAt(2);
    envelope.setSender(addressesAt(3));
    envelope.setReplyTo(addressesAt(4));
    envelope.to = addressesAt(5);
    envelope.cc = addressesAt(6);
    envelope.bcc = addressesAt(7);
    if (const auto inReplyTo = text(8)) envelope.inReplyTo = firstBracketedID(*inReplyTo);
    if (const auto messageID = text(9)) {
        // The first bracketed id, else the whole text trimmed (ParsedMessage::firstMessageID).
        envelope.messageID = firstBracketedID(*messageID);
        // Unlike In-Reply-To, an id without brackets is kept, so a present item sets messageID
        // even when the trimmed text is empty.
        if (!envelope.messageID) envelope.messageID = trimmed(std::string(*messageID));
    }
}

}  // namespace

Envelope::Envelope(const std::vector<IMAPValue>& items) { readEnvelope(*this, items); }

void Envelope::setSender(AddressList addresses) {
    setOther(std::move(addresses), &Others::sender, &Others::senderIsFrom, &Others::replyToIsFrom);
}

void Envelope::setReplyTo(AddressList addresses) {
    setOther(std::move(addresses), &Others::replyTo, &Others::replyToIsFrom, &Others::senderIsFrom);
}

void Envelope::setOther(AddressList addresses, AddressList Others::*list, bool Others::*isFrom,
                        bool Others::*otherIsFrom) {
    // A list equal to From is recorded by its mark alone; without others_ both lists read as From
    // already.
    if (addresses == from) {
        if (!others_) return;
        (*others_).*list = AddressList();
        (*others_).*isFrom = true;
        // With both marks set the block holds nothing of its own and is freed.
        if ((*others_).*otherIsFrom) others_.reset();
        return;
    }
    // A new block starts with both marks true, so the other list goes on reading as From until it
    // is set itself.
    if (!others_) others_.emplace();
    (*others_).*list = std::move(addresses);
    (*others_).*isFrom = false;
}

bool operator==(const Envelope& a, const Envelope& b) {
    return a.date == b.date && a.subject == b.subject && a.from == b.from && a.sender() == b.sender() &&
           a.replyTo() == b.replyTo() && a.to == b.to && a.cc == b.cc && a.bcc == b.bcc &&
           a.inReplyTo == b.inReplyTo && a.messageID == b.messageID;
}

Envelope Envelope::fromView(const IMAPValueView::List& items) {
    Envelope envelope;
    readEnvelope(envelope, items);
    return envelope;
}

std::vector<MailAddress> Envelope::addresses(const IMAPValue& list) { return readAddresses(list).addresses(); }

std::vector<MailAddress> Envelope::addresses(const IMAPValueView& list) { return readAddresses(list).addresses(); }

}  // namespace corvane

std::size_t std::hash<corvane::Envelope>::operator()(const corvane::Envelope& e) const noexcept {
    std::size_t h = e.date ? std::hash<long long>{}(e.date->time_since_epoch().count()) : 0;
    h = corvane::combine(h, std::hash<std::string>{}(e.subject));
    for (const auto* list : {&e.from, &e.sender(), &e.replyTo(), &e.to, &e.cc, &e.bcc}) {
        h = corvane::combine(h, std::hash<corvane::AddressList>{}(*list));
    }
    // An absent id adds 0 and a present one its hash plus 1, which keeps an absent id apart from a
    // text whose hash is 0.
    h = corvane::combine(h, e.inReplyTo ? std::hash<std::string>{}(*e.inReplyTo) + 1 : 0);
    h = corvane::combine(h, e.messageID ? std::hash<std::string>{}(*e.messageID) + 1 : 0);
    return h;
}
