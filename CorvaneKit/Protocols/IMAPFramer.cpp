#include "Protocols/IMAPFramer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace corvane {

namespace {

IMAPParseError failure(std::string message) { return IMAPParseError{std::move(message)}; }

// A frame from this size on is handed out in the buffer it was received in rather than copied,
// and its literal's room is reserved when it is announced; a buffer with more room than this is
// given back once it is empty. Received chunks are at most 64 KiB, so this is a few of them.
constexpr std::size_t kLargeFrame = 256 * 1024;

// The literal announced at the end of the line whose line feed is at index lineFeed of frame:
// none, one whose digits are too many to read, or a length.
struct Marker {
    enum Kind { none, unreadable, length } kind = none;
    std::uint64_t bytes = 0;
};

Marker literalMarker(std::string_view frame, std::size_t lineFeed) {
    if (lineFeed == 0) return {};
    std::size_t end = lineFeed;
    if (frame[end - 1] == '\r') {
        --end;
        if (end == 0) return {};
    }
    if (frame[end - 1] != '}' || end <= 1) return {};
    std::size_t digitsEnd = end - 1;  // index of the "}"
    if (frame[digitsEnd - 1] == '+') {
        if (end < 3) return {};
        digitsEnd -= 1;
    }
    // Walk back over the digits; they must be preceded by "{" within the frame.
    std::size_t i = digitsEnd;
    while (i > 0 && frame[i - 1] >= '0' && frame[i - 1] <= '9') --i;
    const std::size_t digits = digitsEnd - i;
    if (digits == 0 || i == 0 || frame[i - 1] != '{') return {};
    if (digits > 12) return {Marker::unreadable, 0};
    std::uint64_t value = 0;
    for (std::size_t k = i; k < digitsEnd; ++k)
        value = value * 10 + static_cast<std::uint64_t>(frame[k] - '0');
    return {Marker::length, value};
}

}  // namespace

IMAPFramer::IMAPFramer(std::int64_t maxLiteralBytes, std::int64_t maxFrameBytes, std::int64_t maxLineBytes)
    : maxLiteralBytes_(maxLiteralBytes), maxFrameBytes_(maxFrameBytes), maxLineBytes_(maxLineBytes) {}

void IMAPFramer::append(std::string_view bytes) {
    if (head_ > 0) {
        bytesScanned_ += buffer_.size() - head_;
        buffer_.erase(0, head_);
        head_ = 0;
        // Room left by a large frame that was copied out goes back once it is mostly unused.
        if (buffer_.capacity() > kLargeFrame && (buffer_.size() + bytes.size()) * 4 < buffer_.capacity()) {
            buffer_.shrink_to_fit();
        }
    }
    buffer_.append(bytes);
}

std::expected<std::optional<std::string>, IMAPParseError> IMAPFramer::nextFrame() {
    brokenLineEnd_ = 0;
    std::string_view frame = buffer();
    while (true) {
        if (literalRemaining_ > 0) {
            if (frame.size() - scan_ < literalRemaining_) return std::nullopt;
            scan_ += static_cast<std::size_t>(literalRemaining_);
            literalRemaining_ = 0;
            searched_ = scan_;
        }

        const std::size_t from = std::max(scan_, searched_);
        const void* found =
            from < frame.size() ? std::memchr(frame.data() + from, '\n', frame.size() - from) : nullptr;
        if (found == nullptr) {
            bytesScanned_ += frame.size() - std::min(from, frame.size());
            searched_ = frame.size();
            if (frame.size() - scan_ <= static_cast<std::uint64_t>(maxLineBytes_)) return std::nullopt;
            return std::unexpected(failure("response line too long"));
        }
        const auto lineFeed = static_cast<std::size_t>(static_cast<const char*>(found) - frame.data());
        bytesScanned_ += lineFeed + 1 - from;
        if (lineFeed - scan_ > static_cast<std::uint64_t>(maxLineBytes_)) {
            return std::unexpected(failure("response line too long"));
        }

        const Marker marker = literalMarker(frame, lineFeed);
        if (marker.kind == Marker::unreadable) {
            brokenLineEnd_ = lineFeed + 1;
            return std::unexpected(failure("literal too large"));
        }
        if (marker.kind == Marker::length) {
            if (marker.bytes > static_cast<std::uint64_t>(std::max<std::int64_t>(maxLiteralBytes_, 0))) {
                brokenLineEnd_ = lineFeed + 1;
                return std::unexpected(
                    failure("literal too large (" + std::to_string(marker.bytes) + " bytes)"));
            }
            if (lineFeed + 1 + marker.bytes >
                static_cast<std::uint64_t>(std::max<std::int64_t>(maxFrameBytes_, 0))) {
                brokenLineEnd_ = lineFeed + 1;
                return std::unexpected(failure("response too large"));
            }
            scan_ = lineFeed + 1;
            searched_ = scan_;
            literalRemaining_ = marker.bytes;
            // A large literal gets its room at once, with a chunk to spare for what follows it:
            // grown by doubling, the buffer would copy it again at every step and end with up to
            // twice the room it needs.
            if (marker.bytes >= kLargeFrame) {
                buffer_.reserve(head_ + scan_ + static_cast<std::size_t>(marker.bytes) + kLargeFrame);
                frame = buffer();  // the bytes may have moved
            }
            continue;
        }

        // The frame is complete. A large one leaves in the buffer itself, the few bytes after it
        // moving to a buffer of their own: copied out, it would be held twice, and the buffer
        // would keep its room for the rest of the connection.
        const std::size_t length = lineFeed + 1;
        const std::size_t after = buffer_.size() - head_ - length;
        std::string out;
        if (head_ == 0 && (length == buffer_.size() || (length >= kLargeFrame && after < kLargeFrame))) {
            std::string rest(frame.substr(length));
            out = std::move(buffer_);
            out.resize(length);
            buffer_ = std::move(rest);
        } else {
            out.assign(frame.substr(0, length));
            head_ += length;
            if (head_ == buffer_.size()) {
                buffer_.clear();
                head_ = 0;
                if (buffer_.capacity() > kLargeFrame) buffer_.shrink_to_fit();
            }
        }
        scan_ = 0;
        searched_ = 0;
        return out;
    }
}

bool IMAPFramer::dropBrokenFrame() {
    if (brokenLineEnd_ == 0) return false;
    head_ += brokenLineEnd_;
    brokenLineEnd_ = 0;
    scan_ = 0;
    searched_ = 0;
    literalRemaining_ = 0;
    if (head_ == buffer_.size()) {
        buffer_.clear();
        head_ = 0;
    }
    return true;
}

}  // namespace corvane
