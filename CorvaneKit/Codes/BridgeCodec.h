#pragma once
// The wire form of a bridge message: one flat, compact JSON object with sorted keys, "v" 1 and a
// "type", at most 2048 bytes. Decoding checks the version, the type, the fields each type needs
// and every field's limits, and cleans the free texts that come from the other process.
#include <expected>
#include <string>
#include <string_view>

#include "Codes/BridgeError.h"
#include "Codes/BridgeMessage.h"

namespace corvane::BridgeCodec {

// The payload; frameTooLarge before any field error, then the field limits. Texts are sent as
// they are: the sender passes values that meet the rules.
std::expected<std::string, BridgeError> encode(const BridgeMessage& message);

// Checks, in order: size, JSON, "v", the known keys' JSON types, "type", required fields, limits.
std::expected<BridgeMessage, BridgeError> decode(std::string_view payload);

// The field limits of the message; the first failing field as invalidField.
std::expected<void, BridgeError> validate(const BridgeMessage& message);

// Without control characters and bidirectional formatting characters, trimmed of white space and
// line breaks at both ends.
std::string clean(std::string_view text);

}  // namespace corvane::BridgeCodec
