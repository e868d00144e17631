#include "MIME/TransferEncoding.h"

#include "MIME/Base64Lenient.h"
#include "MIME/QuotedPrintable.h"
#include "Support/Text.h"

namespace corvane::TransferEncoding {
namespace {

enum class Kind { base64, quotedPrintable, identity };

Kind kindOf(std::optional<std::string_view> encoding) {
    // Both recognised names are ASCII, and no non-ASCII letter lower-cases into them, so ASCII
    // case-insensitive comparison of the trimmed name is exact.
    const std::string_view name = text::trimWhitespace(encoding.value_or(std::string_view{}));
    if (text::equalsIgnoringAsciiCase(name, "base64")) return Kind::base64;
    if (text::equalsIgnoringAsciiCase(name, "quoted-printable")) return Kind::quotedPrintable;
    return Kind::identity;
}

}  // namespace

std::string decode(std::string_view bytes, std::optional<std::string_view> encoding) {
    switch (kindOf(encoding)) {
        case Kind::base64: return Base64Lenient::decodeBody(bytes);
        case Kind::quotedPrintable: return QuotedPrintable::decode(bytes, false);
        case Kind::identity: break;
    }
    return std::string(bytes);
}

bool leavesBytesAsTheyAre(std::optional<std::string_view> encoding) { return kindOf(encoding) == Kind::identity; }

}  // namespace corvane::TransferEncoding
