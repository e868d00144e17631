/*
 * Answers questions about one parsed entity from its stored headers, content type and raw body.
 * Nothing is cached: each call reads the header or decodes the body again, so a caller needing a
 * result twice should keep it. The text path takes charset and transfer encoding first, then
 * undoes the encoding only where it changes bytes.
 */
#include "MIME/MIMEPart.h"

#include "MIME/Charset.h"
#include "MIME/EncodedWord.h"
#include "MIME/TransferEncoding.h"
#include "Support/Text.h"

namespace corvane {

std::string MIMEPart::mimeType() const {
    return contentType.value.empty() ? "text/plain" : contentType.value;
}

// Tells the declared type only. A multipart that was too deep or had no delimiter line also
// answers true, though it has no children.
bool MIMEPart::isMultipart() const { return contentType.value.starts_with("multipart/"); }

std::string MIMEPart::transferEncoding() const {
    const std::string* const value = headers.find("Content-Transfer-Encoding");
    if (!value) return "7bit";
    return text::lowercased(text::trimWhitespace(*value));
}

std::optional<std::string> MIMEPart::charset() const { return contentType.param("charset"); }

std::optional<HeaderParameters> MIMEPart::disposition() const {
    const std::string* const value = headers.find("Content-Disposition");
    if (!value) return std::nullopt;
    return HeaderParameters::parse(*value);
}

std::optional<std::string> MIMEPart::filename() const { return filename(disposition()); }

std::optional<std::string> MIMEPart::filename(const std::optional<HeaderParameters>& parameters) const {
    auto decodedOrNone = [](const std::string& raw) -> std::optional<std::string> {
        std::string name = EncodedWord::decode(raw);
        if (name.empty()) return std::nullopt;
        return name;
    };
    if (parameters) {
        // A filename parameter that is present settles the answer: if it decodes to nothing, the
        // Content-Type name is not tried.
        if (const auto name = parameters->param("filename")) return decodedOrNone(*name);
    }
    if (const auto name = contentType.param("name")) return decodedOrNone(*name);
    return std::nullopt;
}

std::optional<std::string> MIMEPart::contentID() const {
    const std::string* const value = headers.find("Content-ID");
    if (!value) return std::nullopt;
    std::string_view id = text::trimWhitespace(*value);
    if (id.empty()) return std::nullopt;
    // Each bracket is removed on its own, so "<a@b" gives "a@b", and "<>" gives an empty string
    // rather than nullopt. Letter case and percent escapes stay as written.
    if (id.starts_with('<')) id.remove_prefix(1);
    if (id.ends_with('>')) id.remove_suffix(1);
    return std::string(id);
}

std::string MIMEPart::decodedBody() const { return TransferEncoding::decode(rawBody, transferEncoding()); }

std::string MIMEPart::text() const {
    const auto label = charset();
    // This view points into `label`, which therefore has to live until the decoding below is done.
    const std::optional<std::string_view> labelView =
        label ? std::optional<std::string_view>(*label) : std::nullopt;
    const std::string encoding = transferEncoding();
    // Most text travels as 8bit or 7bit: its charset decoding reads the body where it stands.
    if (TransferEncoding::leavesBytesAsTheyAre(encoding)) return Charset::decode(rawBody, labelView);
    return Charset::decodeOwned(TransferEncoding::decode(rawBody, encoding), labelView);
}

}  // namespace corvane
