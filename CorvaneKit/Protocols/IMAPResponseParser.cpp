/*
 * Sorts a frame by its first token into a continuation, an untagged response or a tagged
 * completion, and builds the matching value. parse handles the outer shape and passes what follows
 * "*" to parseUntagged, which picks a reader by leading number or keyword. They all share one
 * tokenizer by reference and consume it left to right, so the order of the reads must match the
 * order of the fields on the line. A tokenizer error from readAtom, readValue or readView is
 * passed up, except for the first token of a continuation.
 */
#include "Protocols/IMAPResponseParser.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace corvane::IMAPResponseParser {

namespace {

IMAPParseError failure(std::string message) { return IMAPParseError{std::move(message)}; }

// The texts of a list's items that have one; empty for anything but a list.
std::vector<std::string> itemTexts(const IMAPValue& value) {
    std::vector<std::string> texts;
    if (const auto* items = value.listItems()) {
        for (const IMAPValue& item : *items) {
            // Items without a text value are left out, so positions here need not match those in
            // the list.
            if (auto text = item.stringValue()) texts.push_back(std::move(*text));
        }
    }
    return texts;
}

// Reads what follows a leading number, as in "* 12 EXISTS"; the caller has already consumed the
// number.
std::expected<UntaggedResponse, IMAPParseError> numbered(std::int64_t number, IMAPTokenizer& tokenizer) {
    auto second = tokenizer.readAtom();
    if (!second) return std::unexpected(std::move(second.error()));
    const std::string word = IMAPValue::uppercased(*second);
    if (word == "EXISTS") return UntaggedResponse::Exists{number};
    if (word == "RECENT") return UntaggedResponse::Recent{number};
    if (word == "EXPUNGE") return UntaggedResponse::Expunge{number};
    if (word == "FETCH") {
        // Read as a view: the FETCH record takes what it keeps straight from the frame.
        auto value = tokenizer.readView();
        if (!value) return std::unexpected(std::move(value.error()));
        // Null for anything but a list; a FETCH without its parenthesised items is an error, not
        // an empty record.
        const auto items = value->listItems();
        if (!items) return std::unexpected(failure("bad FETCH"));
        return FetchResponse(number, *items);
    }
    return UntaggedResponse::Other{std::to_string(number) + " " + word + " " + tokenizer.restOfLine()};
}

// Reads the three fields shared by LIST, LSUB and XLIST replies: attributes, hierarchy delimiter,
// mailbox name.
std::expected<UntaggedResponse, IMAPParseError> listing(IMAPTokenizer& tokenizer) {
    auto attributes = tokenizer.readValue();
    if (!attributes) return std::unexpected(std::move(attributes.error()));
    auto delimiter = tokenizer.readValue();
    if (!delimiter) return std::unexpected(std::move(delimiter.error()));
    auto name = tokenizer.readValue();
    if (!name) return std::unexpected(std::move(name.error()));

    MailboxListing listing;
    listing.attributes = itemTexts(*attributes);
    // Without a text value the delimiter stays unset, while the name below becomes an empty
    // string.
    listing.delimiter = delimiter->stringValue();
    listing.rawName = name->stringValue().value_or(std::string());
    // IMAP treats INBOX as case-insensitive, so "Inbox" is stored in one spelling. The whole name
    // must match: "Inbox/Work" keeps its case.
    if (IMAPValue::uppercased(listing.rawName) == "INBOX") listing.rawName = "INBOX";
    return listing;
}

std::expected<UntaggedResponse, IMAPParseError> search(IMAPTokenizer& tokenizer) {
    UntaggedResponse::Search result;
    // A number is digits only, so its raw bytes are its text: a view per item is enough, and the
    // spaces left on the line bound the count (UID SEARCH ALL may list the whole mailbox), and
    // so does half the line's length (a number takes a digit and a space).
    const std::string_view rest = tokenizer.b.substr(std::min(tokenizer.pos, tokenizer.b.size()));
    // For the rest " 2 84 882" the estimate is min(3, 9 / 2 + 1) = 3. The second bound keeps a
    // line of mere spaces from reserving a slot for each. It is only a reservation; the vector can
    // still grow.
    const auto spaces = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), ' '));
    result.numbers.reserve(std::min(spaces, rest.size() / 2 + 1));
    const std::string_view line = tokenizer.b;
    while (!tokenizer.isAtLineEnd()) {
        // Fast path: a run of digits ending where an atom ends is a number read in place.
        std::size_t at = tokenizer.pos;
        while (at < line.size() && line[at] == ' ') ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
        // The run must be non-empty and end the token: "12abc" goes to the general read below as a
        // whole, rather than giving 12 and a leftover.
        if (end > at && (end == line.size() || line[end] == ' ' || line[end] == '\r' || line[end] == '\n')) {
            if (const auto number = IMAPValue::readUInt32(line.substr(at, end - at))) result.numbers.push_back(*number);
            // Moves on even when readUInt32 gave nothing, so a number it refuses is passed over
            // without failing the response or stalling the loop.
            tokenizer.pos = end;
            continue;
        }
        auto value = tokenizer.readView();
        if (!value) return std::unexpected(std::move(value.error()));
        // A list such as "(MODSEQ 917)" is consumed as one value and ignored, so the number inside
        // it does not end up among the results.
        if (value->kind() == IMAPValueView::Kind::atom || value->kind() == IMAPValueView::Kind::string) {
            if (const auto number = IMAPValue::readUInt32(value->raw())) result.numbers.push_back(*number);
        }
    }
    return result;
}

// Reads a mailbox name and a list of alternating names and numbers, such as (MESSAGES 231 UIDNEXT
// 44292).
std::expected<UntaggedResponse, IMAPParseError> mailboxStatus(IMAPTokenizer& tokenizer) {
    auto mailbox = tokenizer.readValue();
    if (!mailbox) return std::unexpected(std::move(mailbox.error()));
    auto list = tokenizer.readValue();
    if (!list) return std::unexpected(std::move(list.error()));

    UntaggedResponse::MailboxStatus result;
    result.mailbox = mailbox->stringValue().value_or(std::string());
    if (const auto* items = list->listItems()) {
        // Testing i + 1 keeps both halves of a pair in range, drops an unpaired last item, and
        // cannot wrap on an empty list.
        for (std::size_t i = 0; i + 1 < items->size(); i += 2) {
            const auto key = (*items)[i].stringValue();
            const auto text = (*items)[i + 1].stringValue();
            // Skips only this pair; the step of two keeps the following names and values aligned.
            if (!key || !text) continue;
            const auto number = IMAPValue::readInt64(*text);
            if (!number) continue;
            // If a name occurs twice, the later value wins.
            result.items.insert_or_assign(IMAPValue::uppercased(*key), *number);
        }
    }
    return result;
}

}  // namespace

std::expected<IMAPResponse, IMAPParseError> parse(std::string_view frame) {
    IMAPTokenizer tokenizer(frame);
    // Only peeks, so the token is still there for whichever branch reads it.
    const auto first = tokenizer.peekByte();
    if (!first) return std::unexpected(failure("empty response"));

    if (*first == '+') {
        // The token that begins with the plus sign; whatever it holds, the text follows it.
        (void)tokenizer.readValue();
        // The result is discarded, errors included, so a frame that begins with a plus sign is a
        // continuation even if that token cannot be read.
        return IMAPResponse::Continuation{tokenizer.restOfLine()};
    }

    auto tag = tokenizer.readAtom();
    if (!tag) return std::unexpected(std::move(tag.error()));
    if (*tag == "*") {
        auto untagged = parseUntagged(tokenizer);
        if (!untagged) return std::unexpected(std::move(untagged.error()));
        return IMAPResponse(std::move(*untagged));
    }

    auto word = tokenizer.readAtom();
    if (!word) return std::unexpected(std::move(word.error()));
    const std::string upper = IMAPValue::uppercased(*word);
    const auto status = IMAPStatus::fromRawValue(upper);
    // A completion must carry a known status, so an unknown word fails here, whereas an unknown
    // untagged word is kept as Other.
    if (!status) return std::unexpected(failure("bad tagged status " + upper));
    IMAPResponse::Tagged tagged{std::move(*tag), *status, std::nullopt, std::string()};
    // The code has to be read before the text, since restOfLine would otherwise take the brackets
    // along.
    tagged.code = tokenizer.readResponseCode();
    tagged.text = tokenizer.restOfLine();
    return tagged;
}

std::expected<UntaggedResponse, IMAPParseError> parseUntagged(IMAPTokenizer& tokenizer) {
    auto first = tokenizer.readAtom();
    if (!first) return std::unexpected(std::move(first.error()));
    // Tried before the keywords, because message responses put their number first.
    if (const auto number = IMAPValue::readInt64(*first)) return numbered(*number, tokenizer);

    const std::string word = IMAPValue::uppercased(*first);
    if (const auto status = IMAPStatus::fromRawValue(word)) {
        UntaggedResponse::Status result{*status, std::nullopt, std::string()};
        result.code = tokenizer.readResponseCode();
        result.text = tokenizer.restOfLine();
        return result;
    }
    if (word == "CAPABILITY") {
        UntaggedResponse::Capability result;
        const std::string rest = tokenizer.restOfLine();
        std::size_t start = 0;
        // For "IMAP4rev1 IDLE" the ends are 9 and 14; start then becomes 15, past the size, and
        // the loop stops. The end > start test below drops the empty pieces that repeated spaces
        // would give.
        while (start <= rest.size()) {
            std::size_t end = rest.find(' ', start);
            if (end == std::string::npos) end = rest.size();
            if (end > start) result.names.push_back(rest.substr(start, end - start));
            start = end + 1;
        }
        return result;
    }
    if (word == "LIST" || word == "LSUB" || word == "XLIST") return listing(tokenizer);
    if (word == "FLAGS") {
        auto value = tokenizer.readValue();
        if (!value) return std::unexpected(std::move(value.error()));
        // A value that is not a list gives an empty set of flags rather than an error.
        return UntaggedResponse::Flags{itemTexts(*value)};
    }
    if (word == "SEARCH") return search(tokenizer);
    if (word == "STATUS") return mailboxStatus(tokenizer);
    // Uses the word as received, not its upper-cased copy.
    return UntaggedResponse::Other{*first + " " + tokenizer.restOfLine()};
}

}  // namespace corvane::IMAPResponseParser
