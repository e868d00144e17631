#include "MIME/TransferEncoding.h"

#include "MIME/Base64Lenient.h"
#include "MIME/QuotedPrintable.h"
#include "Support/Text.h"

namespace corvane::TransferEncoding {

std::string decode(std::string_view bytes, std::optional<std::string_view> encoding) {
    // Both recognised names are ASCII, and no non-ASCII letter lower-cases into them, so ASCII
    // case-insensitive comparison of the trimmed name is exact.
    const std::string_view name = text::trimWhitespace(encoding.value_or(std::string_view{}));
    if (text::equalsIgnoringAsciiCase(name, "base64")) return Base64Lenient::decodeBody(bytes);
    if (text::equalsIgnoringAsciiCase(name, "quoted-printable")) return QuotedPrintable::decode(bytes, false);
    return std::string(bytes);
}

}  // namespace corvane::TransferEncoding
