/*
 * Cuts received bytes at line feeds and gathers line texts until one line ends the reply. append
 * adds bytes at the back, while nextReply consumes from the front by moving head_ and leaves the
 * erasing to the next append. One chunk can hold several replies, so nextReply is to be called
 * until it returns nothing. A reply split over chunks survives between calls in pendingLines_ and
 * pendingBytes_.
 */
#include "Protocols/SMTPReplyReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "MIME/Charset.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// The line's first three characters, its fourth (the separator) and the rest, counted in
// characters as the reply's text is read.
struct LineParts {
    std::string code;
    std::string separator;
    std::string rest;
    bool shorterThanThree = false;
};

// "250-SIZE" gives "250", "-" and "SIZE". A bare "250" gets a space as its separator, so it counts
// as the last line of a reply.
LineParts split(const std::string& line) {
    LineParts parts;
    if (text::isASCII(line)) {
        // In ASCII without line ends every byte is one character.
        if (line.size() < 3) {
            parts.shorterThanThree = true;
            return parts;
        }
        parts.code = line.substr(0, 3);
        parts.separator = line.size() >= 4 ? line.substr(3, 1) : " ";
        parts.rest = line.size() >= 5 ? line.substr(4) : std::string();
        return parts;
    }
    // Outside ASCII a character can take several bytes, so the cuts are made at the byte sizes of
    // the three- and four-character prefixes, not at indexes 3 and 4.
    const std::size_t count = text::characterCount(line);
    if (count < 3) {
        parts.shorterThanThree = true;
        return parts;
    }
    parts.code = text::characterPrefix(line, 3);
    const std::string four = count >= 4 ? text::characterPrefix(line, 4) : std::string();
    parts.separator = count >= 4 ? four.substr(parts.code.size()) : " ";
    parts.rest = count >= 5 ? line.substr(four.size()) : std::string();
    return parts;
}

}  // namespace

void SMTPReplyReader::append(std::string_view bytes) {
    // Both indexes shift with the erased front: head_ 10 and searched_ 25 become 0 and 15. Views
    // obtained from buffer() don't survive this call.
    if (head_ > 0) {
        bytesScanned_ += buffer_.size() - head_;
        buffer_.erase(0, head_);
        searched_ = searched_ > head_ ? searched_ - head_ : 0;
        head_ = 0;
    }
    buffer_.append(bytes);
}

std::expected<std::optional<SMTPReply>, MailError> SMTPReplyReader::nextReply() {
    while (true) {
        if (head_ == buffer_.size()) return std::nullopt;
        // Starting at searched_ spares a long unfinished line from being searched again from its
        // beginning with every chunk.
        const std::size_t from = std::max(head_, searched_);
        const void* found =
            from < buffer_.size() ? std::memchr(buffer_.data() + from, '\n', buffer_.size() - from) : nullptr;
        if (found == nullptr) {
            bytesScanned_ += buffer_.size() - std::min(from, buffer_.size());
            searched_ = buffer_.size();
            // The bound has to hold for an unfinished line too, or a line that never ends would
            // grow the buffer without limit. Exactly 65536 bytes still pass, a carriage return
            // included.
            if (buffer_.size() - head_ > maxLineBytes) {
                return std::unexpected(MailError::protocolError("SMTP reply line too long"));
            }
            return std::nullopt;
        }
        const auto lineFeed = static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
        // Counts the newly searched bytes and the line feed: from 10 with the feed at 14 adds 5.
        bytesScanned_ += lineFeed + 1 - from;
        std::string_view raw = std::string_view(buffer_).substr(head_, lineFeed - head_);
        if (raw.size() > maxLineBytes)
            return std::unexpected(MailError::protocolError("SMTP reply line too long"));
        // Moving the index erases nothing, so raw, a view into buffer_, stays valid below.
        head_ = lineFeed + 1;
        searched_ = head_;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        const std::string line = Charset::decodeHeaderBytes(raw);
        LineParts parts = split(line);
        if (parts.shorterThanThree)
            return std::unexpected(MailError::protocolError("Bad SMTP reply: " + line));
        // Each line's code must parse, but the reply carries the code of its last line.
        const auto code = text::parseInteger(parts.code);
        if (!code) return std::unexpected(MailError::protocolError("Bad SMTP reply: " + line));

        // Checked before storing: a 1001st line fails, as does text that would take the total
        // above maxReplyBytes. Codes and separators don't count towards that total.
        if (pendingLines_.size() >= maxReplyLines || pendingBytes_ + parts.rest.size() > maxReplyBytes) {
            return std::unexpected(MailError::protocolError("SMTP reply too long"));
        }
        pendingBytes_ += parts.rest.size();
        pendingLines_.push_back(std::move(parts.rest));
        if (parts.separator == "-") continue;

        SMTPReply reply{static_cast<int>(*code), std::move(pendingLines_)};
        // A moved-from vector has no specified content, so it is cleared before the next reply
        // collects its lines.
        pendingLines_.clear();
        pendingBytes_ = 0;
        // With nothing left over, resetting here spares the next append the erase and its cost in
        // bytesScanned_.
        if (head_ == buffer_.size()) {
            buffer_.clear();
            head_ = 0;
            searched_ = 0;
        }
        return reply;
    }
}

}  // namespace corvane
