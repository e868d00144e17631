/*
 * Collects stream bytes in one buffer and cuts frames from its front. append adds at the end, next
 * decodes the frame at consumed_ and moves that offset past it, and compact drops what lies before
 * it.
 */
#include "Codes/BridgeFrameReader.h"

#include <algorithm>
#include <cstdint>

#include "Codes/BridgeCodec.h"
#include "Codes/BridgeProtocol.h"

namespace corvane {

namespace {
constexpr std::size_t kHeaderBytes = 4;
}

void BridgeFrameReader::append(std::string_view bytes) {
    compact();
    buffer_.append(bytes);
}

std::expected<std::optional<BridgeMessage>, BridgeError> BridgeFrameReader::next() {
    const std::string_view pending = buffer();
    if (pending.size() < kHeaderBytes) return std::nullopt;
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < kHeaderBytes; ++i)
        length = (length << 8) | static_cast<unsigned char>(pending[i]);
    if (length == 0) return std::unexpected(BridgeError::emptyFrame());
    if (length > BridgeProtocol::maxFrameBytes) return std::unexpected(BridgeError::frameTooLarge(length));
    // Cannot wrap, as at least 4 bytes are pending. Nothing is consumed, so a later call reads the
    // header again.
    if (pending.size() - kHeaderBytes < length) return std::nullopt;

    // Decoded in place, then consumed whatever the outcome.
    auto message = BridgeCodec::decode(pending.substr(kHeaderBytes, length));
    consumed_ += kHeaderBytes + length;
    // With no bytes left, zeroes the buffer now rather than at the next append; pending must not
    // be read afterwards.
    if (consumed_ == buffer_.size()) compact();
    if (!message) return std::unexpected(message.error());
    return std::optional<BridgeMessage>(std::move(*message));
}

void BridgeFrameReader::reset() {
    std::fill(buffer_.begin(), buffer_.end(), '\0');
    buffer_.clear();
    buffer_.shrink_to_fit();
    consumed_ = 0;
}

void BridgeFrameReader::compact() {
    // Moves the unconsumed bytes to the front and zeroes the space they leave behind, so that
    // consumed frames do not linger in memory.
    if (consumed_ == 0) return;
    // With 100 bytes buffered and 60 consumed, 40 move forward and bytes 40 to 99 are zeroed
    // before resize cuts them off.
    const std::size_t remaining = buffer_.size() - consumed_;
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(consumed_), buffer_.end(), buffer_.begin());
    std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(remaining), buffer_.end(), '\0');
    buffer_.resize(remaining);
    consumed_ = 0;
}

}  // namespace corvane
