/*
 * Chooses names for attachments, packs lists of them into one text and words them for display.
 * safeFileName prefers the part's own name and falls back to defaultName, which goes by the MIME
 * type. pack and unpack are a pair that must share one separator. Results depend on the arguments
 * alone.
 */
#include "MIME/AttachmentNames.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "MIME/AttachmentSafety.h"
#include "Support/Text.h"

namespace corvane::AttachmentNames {

namespace {

// An ASCII byte never occurs inside a multi-byte UTF-8 character, so packing and splitting can
// work byte by byte.
constexpr char kSeparator = '\x1E';

}  // namespace

std::string pack(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += kSeparator;
        // A separator left inside a name would split it in two when unpacked.
        for (const char c : names[i]) out += c == kSeparator ? ' ' : c;
    }
    return out;
}

std::optional<std::vector<std::string>> unpack(const std::optional<std::string>& packed) {
    if (!packed) return std::nullopt;
    std::vector<std::string> names;
    std::size_t start = 0;
    // For "a", separator, "b" the size is 3: the pieces start at 0 and 2, then start becomes 4 and
    // the loop ends. Since empty pieces are dropped, positions may shift: packing "a", an empty
    // name and "b" unpacks to two names.
    while (start <= packed->size()) {
        std::size_t end = packed->find(kSeparator, start);
        if (end == std::string::npos) end = packed->size();
        if (end > start) names.push_back(packed->substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::string safeFileName(const std::optional<std::string>& fileName, std::string_view mimeType) {
    // Only a blank name falls back to the type. A name such as "..." is not blank, and cleaning
    // turns it into "attachment".
    if (fileName && !text::trimWhitespaceAndNewlines(*fileName).empty()) {
        return AttachmentSafety::truncatedFileName(AttachmentSafety::sanitizedFilename(*fileName),
                                                   maxFileNameLength);
    }
    return defaultName(mimeType);
}

std::string defaultName(std::string_view mimeType) {
    const std::string type = text::lowercased(mimeType);
    if (type == "message/rfc822") return "Forwarded Message.eml";
    if (type == "text/calendar" || type == "application/ics") return "Invitation.ics";
    if (type == "application/pdf") return "Document.pdf";
    if (type == "text/vcard" || type == "text/x-vcard") return "Contact.vcf";

    const std::size_t slash = type.find('/');
    // Both sides of the slash are needed: "image", "/png" and "image/" all end here.
    if (slash == std::string::npos || slash == 0 || slash + 1 == type.size()) return "Attachment";
    const std::string_view major = std::string_view(type).substr(0, slash);
    const std::string_view minor = std::string_view(type).substr(slash + 1);
    if (major == "image") {
        std::string kept;
        for (std::size_t pos = 0; pos < minor.size();) {
            const char32_t scalar = text::nextScalar(minor, pos);
            // Only letters and numbers of the subtype are kept, so no punctuation gets into the
            // extension: "image/svg+xml" gives "Image.svgxml".
            if ((U_GET_GC_MASK(static_cast<UChar32>(scalar)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0) {
                text::appendScalar(kept, scalar);
            }
        }
        if (kept == "jpeg") kept = "jpg";
        return kept.empty() ? "Image" : "Image." + kept;
    }
    if (major == "audio") return "Audio";
    if (major == "video") return "Video";
    return "Attachment";
}

std::optional<std::string> summary(const std::vector<std::string>& names, std::int64_t limit) {
    if (names.empty()) return std::nullopt;
    // A negative limit is raised to 0 before the cast; cast directly it would become a huge number
    // and show every name.
    const std::size_t shown =
        std::min(names.size(), static_cast<std::size_t>(std::max<std::int64_t>(limit, 0)));
    // The wording follows the number of names, not the number shown: a and b with a limit of 1
    // give "attachments a and 1 more".
    std::string text = names.size() == 1 ? "attachment " : "attachments ";
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) text += ", ";
        text += names[i];
    }
    if (const std::size_t rest = names.size() - shown; rest > 0) {
        text += " and " + std::to_string(rest) + " more";
    }
    return text;
}

}  // namespace corvane::AttachmentNames
