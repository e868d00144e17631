/*
 * Prefixes the codec's payload with its length, or returns the codec's error and builds nothing.
 */
#include "Codes/BridgeFrame.h"

#include "Codes/BridgeCodec.h"

namespace corvane::BridgeFrame {

std::expected<std::string, BridgeError> encode(const BridgeMessage& message) {
    auto payload = BridgeCodec::encode(message);
    if (!payload) return std::unexpected(payload.error());
    const auto length = static_cast<std::uint32_t>(payload->size());
    std::string frame;
    frame.reserve(4 + payload->size());
    // Highest byte first: a 300-byte payload gives 00 00 01 2C.
    for (const int shift : {24, 16, 8, 0}) frame.push_back(static_cast<char>((length >> shift) & 0xFF));
    frame += *payload;
    return frame;
}

}  // namespace corvane::BridgeFrame
