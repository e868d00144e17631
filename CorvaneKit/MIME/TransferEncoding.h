#pragma once
// Undoing a body's Content-Transfer-Encoding.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::TransferEncoding {

// The body bytes with the named transfer encoding undone. The name is trimmed and compared
// without regard to case: "quoted-printable" and "base64" are decoded; any other name (7bit, 8bit,
// binary, unknown, empty or absent) returns the bytes unchanged. Base64 is read up to its padding
// with every byte outside the alphabet ignored (Base64Lenient::decodeBody).
std::string decode(std::string_view bytes, std::optional<std::string_view> encoding);

// Whether decode() returns the bytes unchanged for this name.
bool leavesBytesAsTheyAre(std::optional<std::string_view> encoding);

}  // namespace corvane::TransferEncoding
