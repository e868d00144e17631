#pragma once
// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks) for JSON data and the sign-in
// formats, which unlike mail bodies must refuse anything outside the alphabet.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::Base64Strict {

std::string encode(std::string_view bytes);
// Padded input only (length a multiple of 4, "=" only at the end, at most two of them); any other
// character, a line break included, gives nullopt.
std::optional<std::string> decode(std::string_view text);

}  // namespace corvane::Base64Strict
