#pragma once
// Collects the bytes an SMTP server sends, in whatever chunks they arrive, and cuts complete
// replies out of them, joining the lines of a multi-line reply. Owned by one client.
//
// A reply's size is bounded (each line, the number of lines and their total), so a hostile server
// cannot make the client buffer without end: passing a bound fails like a malformed reply.
// Reading is linear: consumed bytes are dropped lazily and an unfinished line is searched only
// where new bytes arrived.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MIME/MailError.h"
#include "Protocols/SMTPReply.h"

namespace corvane {

class SMTPReplyReader {
public:
    // Far beyond what RFC 5321 allows (512 octets a line), so that only a broken or hostile
    // server meets them.
    static constexpr std::size_t maxLineBytes = 65536;
    static constexpr std::size_t maxReplyLines = 1000;
    static constexpr std::size_t maxReplyBytes = 1048576;

    // Adds received bytes at the end. Never scans, never fails.
    void append(std::string_view bytes);

    // The next complete reply, consumed from the buffer; nothing while the buffer holds none yet
    // (the lines read so far wait in pendingLines()). Fails with MailError::ProtocolError on a
    // malformed line ("Bad SMTP reply: " and the line) or an oversized reply. Bytes after the
    // reply stay in the buffer.
    std::expected<std::optional<SMTPReply>, MailError> nextReply();

    // The bytes received and not yet consumed.
    std::string_view buffer() const { return std::string_view(buffer_).substr(head_); }
    // The texts of the continuation lines read so far of a reply whose last line has not come.
    const std::vector<std::string>& pendingLines() const { return pendingLines_; }
    // Bytes searched for line ends or moved to the buffer's front so far: the reader's work, which
    // tests hold against the bytes received.
    std::size_t bytesScanned() const { return bytesScanned_; }

private:
    std::string buffer_;
    // The unconsumed bytes start here; the front is dropped on the next append.
    std::size_t head_ = 0;
    // The bytes before this index are known to hold no line feed.
    std::size_t searched_ = 0;
    std::vector<std::string> pendingLines_;
    // UTF-8 bytes held in pendingLines_.
    std::size_t pendingBytes_ = 0;
    std::size_t bytesScanned_ = 0;
};

}  // namespace corvane
