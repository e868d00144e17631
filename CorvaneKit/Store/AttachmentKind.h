#pragma once
// The ten kinds the attachment browser sorts attachments into, told by file-name extension.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

// A small class around the case so that it carries its texts; compares and switches as the case.
class AttachmentKind {
public:
    enum Value : std::uint8_t {
        image,
        pdf,
        document,
        spreadsheet,
        presentation,
        archive,
        audio,
        video,
        calendar,
        other
    };

    constexpr AttachmentKind(Value value = other) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the case

    // The kind of a file name's last extension, in any letter case ("Report.PDF" is pdf,
    // "backup.tar.gz" archive); other for unknown extensions and names without one. The MIME
    // type plays no part.
    static AttachmentKind fromFileName(std::string_view fileName);
    // The case whose raw value is exactly `text`.
    static std::optional<AttachmentKind> fromRawValue(std::string_view text);
    // In declaration order, image first, other last.
    static std::span<const AttachmentKind> allCases();

    // "image", "pdf", ..., "other"; also the kind's id.
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // The plural shown on the kind's chip: "Images", "PDFs", ..., "Invitations", "Other".
    std::string_view title() const;
    // The name of the symbol image drawn for the kind.
    std::string_view symbolName() const;

private:
    Value value_;
};

}  // namespace corvane

template <>
struct std::hash<corvane::AttachmentKind> {
    std::size_t operator()(corvane::AttachmentKind kind) const noexcept {
        return std::hash<std::string_view>{}(kind.rawValue());
    }
};
