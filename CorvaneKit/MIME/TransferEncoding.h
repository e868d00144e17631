#pragma once
// Undoing a body's Content-Transfer-Encoding.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::TransferEncoding {

// The body bytes with the named transfer encoding undone. The name is trimmed and compared
// without regard to case: "quoted-printable" and "base64" are decoded; any other name (7bit, 8bit,
// binary, unknown, empty or absent) returns the bytes unchanged. Base64 data is every line of the
// alphabet up to its padding or a line that can't be base64 (Base64Lenient::decodeBody), so a
// cut delimiter or a footer of words after it adds no bytes, and a stray byte inside it is skipped.
std::string decode(std::string_view bytes, std::optional<std::string_view> encoding);

// Whether decode() returns the bytes unchanged for this name.
bool leavesBytesAsTheyAre(std::optional<std::string_view> encoding);

}  // namespace corvane::TransferEncoding
