#pragma once
// One bridge message on the byte stream: a 4-byte big-endian payload length (1 to 2048) and the
// JSON payload. No magic, checksum, padding or terminator; frames follow one another directly.
#include <expected>
#include <string>

#include "Codes/BridgeError.h"

namespace corvane {

struct BridgeMessage;

namespace BridgeFrame {

// The frame's bytes; the codec's error unchanged (frameTooLarge for a payload over 2048 bytes).
std::expected<std::string, BridgeError> encode(const BridgeMessage& message);

}  // namespace BridgeFrame
}  // namespace corvane
