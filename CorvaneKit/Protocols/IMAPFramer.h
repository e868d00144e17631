#pragma once
// Cuts the byte stream of an IMAP server into whole responses ("frames") before anything is
// parsed. A frame is one response line together with every literal it announces: a line that
// ends in {n} or {n+} is followed by n bytes that belong to the same response whatever they hold,
// and the response goes on with the line after them. Only line ends and the marker just before
// each line end are looked at; tags, tokens and quoting are the parser's business.
//
// Memory is bounded: one literal, one frame and one line have upper sizes, and a server that
// passes one of them gets an IMAPParseError instead of an ever-growing buffer. Scanning is linear:
// lines already accepted are not scanned again, literal bytes are skipped by arithmetic, and an
// unfinished line is searched only where new bytes arrived.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "Protocols/IMAPParseError.h"

namespace corvane {

class IMAPFramer {
public:
    static constexpr std::int64_t defaultMaxLiteralBytes = 268435456;  // 256 MiB
    static constexpr std::int64_t defaultMaxFrameBytes = 536870912;    // 512 MiB
    static constexpr std::int64_t defaultMaxLineBytes = 8388608;       // 8 MiB

    explicit IMAPFramer(std::int64_t maxLiteralBytes = defaultMaxLiteralBytes,
                        std::int64_t maxFrameBytes = defaultMaxFrameBytes,
                        std::int64_t maxLineBytes = defaultMaxLineBytes);

    // Adds received bytes at the end. Never scans, never fails.
    void append(std::string_view bytes);

    // The next whole frame (from the response's first byte through the line feed of its last
    // line, literals and line ends included), removed from the buffer; nothing while the buffered
    // bytes do not hold one yet. Fails when a limit is passed; the framer does not recover from
    // that by itself (see dropBrokenFrame).
    std::expected<std::optional<std::string>, IMAPParseError> nextFrame();

    // After nextFrame failed on the size of an announced literal: drops the frame it was
    // assembling through the line that announced it, and forgets the literal, so that the bytes
    // after that line are read as lines again. The literal's bytes are not skipped (a server that
    // announces more than the limit cannot be trusted to send them); the caller passes over what
    // is left of the broken response. False, and nothing dropped, after any other failure.
    bool dropBrokenFrame();

    // True when no bytes are buffered.
    bool isEmpty() const { return buffer_.size() == head_; }
    // The bytes received and not yet handed out; a frame always starts at its first byte.
    std::string_view buffer() const { return std::string_view(buffer_).substr(head_); }
    // Where the search for the next line end resumes, counted from the start of buffer(); 0
    // between frames.
    std::int64_t scanPos() const { return static_cast<std::int64_t>(scan_); }
    // The bytes of an announced literal not yet received; 0 when none is pending.
    std::int64_t literalRemaining() const { return static_cast<std::int64_t>(literalRemaining_); }

    // Bytes searched for line ends or moved to the buffer's front so far: the framer's work, which
    // tests hold against the bytes received.
    std::uint64_t bytesScanned() const { return bytesScanned_; }
    // The room the buffer holds, used or not: a connection keeps its framer for hours, so after a
    // large frame has been handed out this falls back to a few chunks' worth.
    std::size_t bufferCapacity() const { return buffer_.capacity(); }

    // Replaces the literal and frame limits for literals announced from now on (one already
    // announced keeps the limit it passed). The IMAP client lowers them while it reads anything
    // but the answer to its own FETCH, so that a literal it did not ask for is refused when it is
    // announced.
    void setLiteralLimits(std::int64_t maxLiteralBytes, std::int64_t maxFrameBytes) {
        maxLiteralBytes_ = maxLiteralBytes;
        maxFrameBytes_ = maxFrameBytes;
    }

    std::int64_t maxLiteralBytes() const { return maxLiteralBytes_; }
    std::int64_t maxFrameBytes() const { return maxFrameBytes_; }
    std::int64_t maxLineBytes() const { return maxLineBytes_; }

private:
    // Byte storage; the unconsumed bytes start at head_ (the front is dropped lazily, on the next
    // append, so that many frames in one chunk cost one move).
    std::string buffer_;
    std::size_t head_ = 0;
    // Relative to head_.
    std::size_t scan_ = 0;
    // Relative to head_: the bytes before this index (and after scan_) are known to hold no line
    // feed, so a line arriving in many chunks is searched once.
    std::size_t searched_ = 0;
    std::uint64_t literalRemaining_ = 0;
    // Relative to head_: the end of the line whose literal was refused; 0 when none was.
    std::size_t brokenLineEnd_ = 0;
    std::uint64_t bytesScanned_ = 0;
    std::int64_t maxLiteralBytes_;
    std::int64_t maxFrameBytes_;
    std::int64_t maxLineBytes_;
};

}  // namespace corvane
