#include "MIME/MessageComposer.h"

#include <algorithm>
#include <set>

#include <unicode/uchar.h>

#include "MIME/Base64Lenient.h"
#include "MIME/EncodedWord.h"
#include "MIME/InlineImages.h"
#include "MIME/MailDate.h"
#include "MIME/MIMEType.h"
#include "MIME/QuotedPrintable.h"
#include "Support/CharacterWalk.h"
#include "Support/ControlCharacters.h"
#include "Support/Text.h"
#include "Support/Uuid.h"

namespace corvane::MessageComposer {

namespace {

constexpr std::string_view kCRLF = "\r\n";
// RFC 5322's hard limit for a line, line end excluded.
constexpr std::size_t kMaxLineOctets = 998;
// Lines are folded to this many characters where the words allow it.
constexpr std::size_t kFoldWidth = 76;
// A display name with a word this long cannot be folded onto a line of its own: it is written
// as encoded words instead (each well below the limit).
constexpr std::size_t kLongestFoldableWord = 900;
// A file-name parameter longer than this is split into RFC 2231 continuations.
constexpr std::size_t kLongestParameter = 900;
constexpr std::size_t kContinuationOctets = 64;

std::string join(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += separator;
        out += lines[i];
    }
    return out;
}

std::size_t longestPhysicalLine(std::string_view text) {
    std::size_t longest = 0;
    for (std::size_t pos = 0;;) {
        auto end = text.find(kCRLF, pos);
        std::size_t length = (end == std::string_view::npos ? text.size() : end) - pos;
        longest = std::max(longest, length);
        if (end == std::string_view::npos) return longest;
        pos = end + 2;
    }
}

std::size_t longestWord(std::string_view text) {
    std::size_t longest = 0, run = 0;
    for (char c : text) {
        run = (c == ' ' || c == '\t' || c == '\r' || c == '\n') ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// Cuts a word into pieces of at most `octets` bytes without splitting a scalar.
std::vector<std::string_view> cutWord(std::string_view word, std::size_t octets) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0, pos = 0;
    while (pos < word.size()) {
        std::size_t before = pos;
        text::nextScalar(word, pos);
        if (pos - start > octets && before > start) {
            pieces.push_back(word.substr(start, before - start));
            start = before;
        }
    }
    if (start < word.size()) pieces.push_back(word.substr(start));
    return pieces;
}

// Refolds one physical line that is longer than the limit: breaks go before a run of spaces
// (never leaving a line of white space only), filling lines to kFoldWidth characters where the
// words allow. Returns false in `fits` when some word alone is still too long; with `cut` such a
// word is then cut into pieces (a last resort for values that are malformed anyway).
std::string refoldLine(std::string_view line, bool cut, bool& fits) {
    // Words: a run of spaces followed by non-spaces; trailing spaces stay with the last word.
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == ' ' && line[i - 1] != ' ') {
            std::size_t next = line.find_first_not_of(' ', i);
            if (next == std::string_view::npos) break;
            words.push_back(line.substr(start, i - start));
            start = i;
        }
    }
    words.push_back(line.substr(start));

    std::string out;
    std::size_t running = 0;  // characters on the current line
    std::size_t runningOctets = 0;
    for (std::size_t w = 0; w < words.size(); ++w) {
        std::string_view word = words[w];
        std::size_t length = text::characterCount(word);
        if (w > 0 && (running + length > kFoldWidth || runningOctets + word.size() > kMaxLineOctets)) {
            out += kCRLF;
            running = runningOctets = 0;
        }
        if (word.size() > kMaxLineOctets) {
            // Alone on its line and still too long.
            fits = false;
            if (cut) {
                // Continuation lines begin with a space so the header stays one field.
                auto pieces = cutWord(word, kMaxLineOctets - 1);
                for (std::size_t p = 0; p < pieces.size(); ++p) {
                    if (p) out += "\r\n ";
                    out += pieces[p];
                }
                runningOctets = pieces.back().size() + 1;
                running = text::characterCount(pieces.back()) + 1;
                continue;
            }
        }
        out += word;
        running += length;
        runningOctets += word.size();
    }
    return out;
}

// The header text with every physical line longer than 998 octets refolded at its spaces.
// `fits` turns false when a word alone exceeds the limit (it is cut when `cut` is set).
std::string limitLines(std::string_view header, bool cut, bool& fits) {
    if (longestPhysicalLine(header) <= kMaxLineOctets) return std::string(header);
    std::string out;
    for (std::size_t pos = 0;;) {
        auto end = header.find(kCRLF, pos);
        std::string_view line = header.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        out += line.size() > kMaxLineOctets ? refoldLine(line, cut, fits) : std::string(line);
        if (end == std::string_view::npos) break;
        out += kCRLF;
        pos = end + 2;
    }
    return out;
}

std::string limitLines(std::string_view header) {
    bool fits = true;
    return limitLines(header, true, fits);
}

// Encoded words of at most 45 UTF-8 bytes, for a header text that has to be encoded even when it
// is plain ASCII (a word too long for any line). Unlike the general encoder it also cuts a
// character longer than 45 bytes between its scalars, so no word can outgrow a line.
std::string encodedWords(std::string_view value) {
    std::vector<std::string> words;
    std::string chunk;
    auto close = [&] {
        if (chunk.empty()) return;
        words.push_back("=?UTF-8?B?" + Base64Lenient::encode(chunk) + "?=");
        chunk.clear();
    };
    forEachCharacter(value, [&](std::string_view character) {
        if (chunk.size() + character.size() > 45) close();
        if (character.size() <= 45) {
            chunk += character;
            return;
        }
        for (std::string_view piece : cutWord(character, 45)) {
            if (chunk.size() + piece.size() > 45) close();
            chunk += piece;
        }
    });
    close();
    return join(words, "\r\n ");
}

// The header form of one address; a display name with a word too long for a line is written as
// encoded words.
std::string addressForm(const MailAddress& address) {
    std::string form = address.rfc5322();
    if (!address.name) return form;
    std::string_view namePart = std::string_view(form).substr(0, form.size() - address.email.size() - 3);
    if (longestWord(headerSafe(namePart)) <= kLongestFoldableWord) return form;
    return encodedWords(headerSafe(*address.name)) + " <" + address.email + ">";
}

std::vector<std::string> addressForms(const std::vector<MailAddress>& addresses) {
    std::vector<std::string> forms;
    forms.reserve(addresses.size());
    for (const auto& address : addresses) forms.push_back(addressForm(address));
    return forms;
}

bool isLettersOnly(std::string_view value) {
    bool letters = !value.empty();
    forEachCharacter(value, [&](std::string_view character) {
        std::size_t pos = 0;
        letters = letters && u_isalpha(static_cast<UChar32>(text::nextScalar(character, pos)));
    });
    return letters;
}

bool isAsciiAlphanumeric(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// RFC 2231 values: letters, digits, "-", "." and "_" stay, every other byte is escaped.
bool isParameterValueCharacter(unsigned char c) { return isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_'; }

std::string percentEncoded(std::string_view bytes) { return text::percentEncoded(bytes, isParameterValueCharacter); }

std::string newBoundaryBase() {
    std::string base = "=_corvane_";
    for (char c : Uuid::random().string()) {
        if (c != '-') base += c;
    }
    return base;
}

Entity withTrailingLineEnd(Entity entity) {
    if (!entity.body.ends_with(kCRLF)) entity.body += kCRLF;
    return entity;
}

Entity filePart(const OutgoingAttachment& attachment, bool isInline) {
    Entity entity;
    entity.headers.push_back("Content-Type: " + MIMEType::sanitized(attachment.mimeType) + "; " +
                             fileNameParameter("name", attachment.filename));
    entity.headers.push_back(std::string(isInline ? "Content-Disposition: inline; " : "Content-Disposition: attachment; ") +
                             fileNameParameter("filename", attachment.filename));
    if (isInline) entity.headers.push_back("Content-ID: <" + contentIDValue(attachment.contentID) + ">");
    entity.headers.push_back("Content-Transfer-Encoding: base64");
    entity.body = Base64Lenient::encodeWrapped(attachment.data) + std::string(kCRLF);
    return entity;
}

}  // namespace

std::string headerSafe(std::string_view value) {
    if (!containsControlCharacters(value)) return std::string(value);
    std::string out;
    out.reserve(value.size());
    for (std::size_t pos = 0; pos < value.size();) {
        char32_t c = text::nextScalar(value, pos);
        if (c == '\t' || c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) {
            out += ' ';
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            continue;
        } else {
            text::appendScalar(out, c);
        }
    }
    return out;
}

std::string addressHeader(std::string_view name, const std::vector<std::string>& addresses) {
    std::string line = std::string(name) + ": ";
    std::size_t running = text::characterCount(line);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        std::string item = headerSafe(addresses[i]);
        if (i + 1 < addresses.size()) item += ',';
        std::size_t length = text::characterCount(item);
        if (i == 0) {
            line += item;
            running += length;
        } else if (running + 1 + length < kFoldWidth + 1) {
            line += ' ';
            line += item;
            running += 1 + length;
        } else {
            line += "\r\n ";
            line += item;
            running = 1 + length;
        }
    }
    // An item too long for any line (a very long display name) is folded at its own spaces.
    return limitLines(line);
}

Entity textPart(std::string_view value) {
    bool nonAscii = std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7E; });
    bool longLine = false;
    for (std::size_t pos = 0; pos <= value.size() && !longLine;) {
        auto end = value.find('\n', pos);
        std::size_t stop = end == std::string_view::npos ? value.size() : end;
        std::size_t length = stop - pos;
        // The CR of a CR LF line end is not part of the line.
        if (end != std::string_view::npos && length > 0 && value[stop - 1] == '\r') --length;
        longLine = length >= 901;
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    bool loneCROnly = value.find('\r') != std::string_view::npos && value.find("\r\n") == std::string_view::npos;
    bool quotedPrintable = nonAscii || longLine || loneCROnly;

    Entity entity;
    entity.headers.push_back("Content-Type: text/plain; charset=utf-8");
    if (quotedPrintable) {
        entity.headers.push_back("Content-Transfer-Encoding: quoted-printable");
        entity.body = QuotedPrintable::encode(value);
    } else {
        entity.headers.push_back("Content-Transfer-Encoding: 7bit");
        // Every line end becomes CR LF, a lone CR included: a bare CR must not reach the wire.
        entity.body.reserve(value.size() + value.size() / 32 + 2);
        for (std::size_t i = 0; i < value.size(); ++i) {
            char c = value[i];
            if (c == '\r') {
                if (i + 1 < value.size() && value[i + 1] == '\n') ++i;
                entity.body += kCRLF;
            } else if (c == '\n') {
                entity.body += kCRLF;
            } else {
                entity.body += c;
            }
        }
    }
    return withTrailingLineEnd(std::move(entity));
}

Entity multipart(std::string_view subtype, const std::vector<Entity>& parts, std::string_view boundary,
                 std::string_view extra) {
    Entity entity;
    for (const Entity& part : parts) {
        entity.body += kCRLF;
        entity.body += "--";
        entity.body += boundary;
        entity.body += kCRLF;
        for (std::size_t i = 0; i < part.headers.size(); ++i) {
            if (i) entity.body += kCRLF;
            entity.body += limitLines(part.headers[i]);
        }
        entity.body += "\r\n\r\n";
        entity.body += part.body;
    }
    entity.body += kCRLF;
    entity.body += "--";
    entity.body += boundary;
    entity.body += "--";
    entity.body += kCRLF;
    entity.headers.push_back("Content-Type: multipart/" + std::string(subtype) + "; boundary=\"" +
                             std::string(boundary) + "\"" + std::string(extra));
    return entity;
}

Entity inlinePart(const OutgoingAttachment& attachment) { return filePart(attachment, true); }

Entity attachmentPart(const OutgoingAttachment& attachment) { return filePart(attachment, false); }

std::string fileNameParameter(std::string_view parameter, std::string_view filename) {
    std::string value = headerSafe(filename);
    std::replace(value.begin(), value.end(), '/', '-');
    std::replace(value.begin(), value.end(), '\\', '-');
    bool plain = std::none_of(value.begin(), value.end(), [](char c) {
        auto b = static_cast<unsigned char>(c);
        return c == '"' || b < 0x20 || b >= 0x7F;
    });
    if (plain && text::characterCount(value) <= 60) {
        return std::string(parameter) + "=\"" + value + "\"";
    }
    std::string single = std::string(parameter) + "*=utf-8''" + percentEncoded(value);
    if (single.size() <= kLongestParameter) return single;

    // Too long for one header line: numbered continuations, each on its own line, never
    // splitting the bytes of one scalar (RFC 2231 section 3).
    std::vector<std::string> segments;
    std::string segment;
    for (std::size_t pos = 0; pos < value.size();) {
        std::size_t begin = pos;
        text::nextScalar(value, pos);
        std::string encoded = percentEncoded(value.substr(begin, pos - begin));
        if (!segment.empty() && segment.size() + encoded.size() > kContinuationOctets) {
            segments.push_back(std::move(segment));
            segment.clear();
        }
        segment += encoded;
    }
    if (!segment.empty()) segments.push_back(std::move(segment));
    std::string out;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i) out += ";\r\n ";
        out += std::string(parameter) + "*" + std::to_string(i) + "*=";
        if (i == 0) out += "utf-8''";
        out += segments[i];
    }
    return out;
}

std::string contentIDValue(const std::optional<std::string>& contentID) {
    static constexpr std::string_view kAllowed = "!#$%&'*+-/=?^_{|}~`.@";
    std::string out;
    for (char c : InlineImages::normalize(contentID.value_or(std::string()))) {
        if (isAsciiAlphanumeric(static_cast<unsigned char>(c)) || kAllowed.find(c) != std::string_view::npos) {
            out += c;
        }
    }
    if (out.empty()) return "img@" + std::string(localDomain);
    return out;
}

std::string compose(const OutgoingMessage& message, std::string_view timeZone, bool includeBcc, bool isDraft,
                    std::optional<std::string_view> boundary) {
    std::vector<std::string> headers;
    headers.push_back("Date: " + MailDate::format(message.date, timeZone));
    headers.push_back(addressHeader("From", {addressForm(message.from)}));
    if (!message.to.empty()) headers.push_back(addressHeader("To", addressForms(message.to)));
    if (!message.cc.empty()) headers.push_back(addressHeader("Cc", addressForms(message.cc)));
    if (includeBcc && !message.bcc.empty()) headers.push_back(addressHeader("Bcc", addressForms(message.bcc)));

    {
        std::string subject = headerSafe(message.subject);
        std::string line = "Subject: " + EncodedWord::encodeIfNeeded(subject);
        bool fits = true;
        std::string folded = limitLines(line, false, fits);
        // A word too long for any line: encoded words can be folded where plain text cannot.
        if (!fits) folded = limitLines("Subject: " + encodedWords(subject));
        headers.push_back(std::move(folded));
    }

    headers.push_back("Message-ID: " + headerSafe(message.messageID));
    if (!message.replyTo.empty()) headers.push_back(addressHeader("Reply-To", addressForms(message.replyTo)));
    if (message.inReplyTo) headers.push_back("In-Reply-To: " + headerSafe(*message.inReplyTo));
    if (!message.references.empty()) {
        std::vector<std::string> references;
        for (const auto& reference : message.references) references.push_back(headerSafe(reference));
        headers.push_back("References: " + join(references, "\r\n "));
    }
    if (isDraft) {
        headers.push_back("X-Corvane-Draft: 1");
        if (message.draftFormat && isLettersOnly(*message.draftFormat)) {
            headers.push_back("X-Corvane-Format: " + *message.draftFormat);
        }
    }
    headers.push_back("MIME-Version: 1.0");
    headers.push_back("User-Agent: Corvane");

    // The body entity.
    const std::string base = boundary ? std::string(*boundary) : newBoundaryBase();
    Entity content = textPart(message.body);
    std::vector<const OutgoingAttachment*> regular;
    if (message.htmlBody) {
        std::set<std::string> referenced = InlineImages::referencedContentIDs(*message.htmlBody);
        std::vector<const OutgoingAttachment*> inlined;
        std::set<Uuid> inlineIDs;
        for (const auto& attachment : message.attachments) {
            if (attachment.contentID && referenced.contains(InlineImages::normalize(*attachment.contentID))) {
                inlined.push_back(&attachment);
                inlineIDs.insert(attachment.id);
            }
        }
        for (const auto& attachment : message.attachments) {
            if (!inlineIDs.contains(attachment.id)) regular.push_back(&attachment);
        }

        Entity html;
        html.headers = {"Content-Type: text/html; charset=utf-8", "Content-Transfer-Encoding: quoted-printable"};
        html.body = QuotedPrintable::encode(*message.htmlBody);
        html = withTrailingLineEnd(std::move(html));
        if (!inlined.empty()) {
            std::vector<Entity> related{std::move(html)};
            for (const auto* attachment : inlined) related.push_back(inlinePart(*attachment));
            html = multipart("related", related, base + "_rel", "; type=\"text/html\"");
        }
        content = multipart("alternative", {std::move(content), std::move(html)}, base + "_alt", "");
    } else {
        for (const auto& attachment : message.attachments) regular.push_back(&attachment);
    }
    if (!regular.empty()) {
        std::vector<Entity> mixed{std::move(content)};
        for (const auto* attachment : regular) mixed.push_back(attachmentPart(*attachment));
        content = multipart("mixed", mixed, base, "");
    }

    headers.insert(headers.end(), content.headers.begin(), content.headers.end());
    std::string out;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (i) out += kCRLF;
        out += limitLines(headers[i]);
    }
    out += "\r\n\r\n";
    if (!content.headers.empty() && content.headers.front().starts_with("Content-Type: multipart/")) {
        out += "This is a multi-part message in MIME format.\r\n";
    }
    out += content.body;
    return out;
}

}  // namespace corvane::MessageComposer
