#include "MIME/MIMEPart.h"

#include "MIME/Base64Lenient.h"
#include "MIME/Charset.h"
#include "MIME/EncodedWord.h"
#include "MIME/TransferEncoding.h"
#include "Support/Text.h"

#include <vector>

namespace corvane {

std::string MIMEPart::mimeType() const {
    return contentType.value.empty() ? "text/plain" : contentType.value;
}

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
    if (id.starts_with('<')) id.remove_prefix(1);
    if (id.ends_with('>')) id.remove_suffix(1);
    return std::string(id);
}

std::string MIMEPart::decodedBody() const { return TransferEncoding::decode(rawBody, transferEncoding()); }

std::string MIMEPart::text() const {
    const auto label = charset();
    const std::optional<std::string_view> labelView =
        label ? std::optional<std::string_view>(*label) : std::nullopt;
    const std::string encoding = transferEncoding();
    // Most text travels as 8bit or 7bit: its charset decoding reads the body where it stands.
    if (TransferEncoding::leavesBytesAsTheyAre(encoding)) return Charset::decode(rawBody, labelView);
    if (encoding != "base64") return Charset::decodeOwned(TransferEncoding::decode(rawBody, encoding), labelView);
    std::vector<std::size_t> tailStarts;
    std::string bytes = Base64Lenient::decodeBody(rawBody, &tailStarts);
    // A footer of the alphabet after the data (a one-word "Unsubscribe", a list's name) decodes
    // as more data and adds stray bytes at the end; read whole as Windows-1252, the text would be
    // garbled. When the part declares UTF-8 and only such a tail breaks it, the text is what came
    // before: the latest short line's start up to which the bytes are still UTF-8.
    if (label && !tailStarts.empty()) {
        const std::string name = Charset::normalize(labelView);
        if (name == "utf-8" || name == "utf8") {
            const std::size_t valid = text::validUtf8Length(bytes);
            if (valid < bytes.size()) {
                for (auto start = tailStarts.rbegin(); start != tailStarts.rend(); ++start) {
                    // Short of the valid run, a prefix is UTF-8 when it doesn't end inside a sequence.
                    const bool whole = *start == valid ||
                                       (*start < valid && (static_cast<unsigned char>(bytes[*start]) & 0xC0) != 0x80);
                    if (!whole) continue;
                    bytes.resize(*start);
                    break;
                }
            }
        }
    }
    return Charset::decodeOwned(std::move(bytes), labelView);
}

}  // namespace corvane
