#pragma once
// A message's MIME structure as the server's BODYSTRUCTURE (or BODY) describes it, and the
// choices made from it before anything is downloaded: which part to fetch for the text and the
// snippet, whether the message has attachments, and what they are called. Pure computation on
// values: malformed input yields less structure or defaults, never a failure.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "Protocols/IMAPValue.h"
#include "Protocols/IMAPValueView.h"
#include "Support/PackedBytes.h"

namespace corvane {

class BodyStructure {
public:
    // Nesting deeper than this is cut off with fallbackPart().
    static constexpr int maxDepth = 32;

    struct SinglePart {
        std::string type;                                      // lower-cased ("text", "image", ...)
        std::string subtype;                                   // lower-cased
        std::map<std::string, std::string> params;             // names lower-cased, values as sent
        std::optional<std::string> id;                         // Content-ID as sent, brackets included
        std::string encoding;                                  // lower-cased
        std::int64_t size = 0;                                 // octets, as the server reports them
        std::optional<std::string> disposition;                // lower-cased ("attachment", "inline", ...)
        std::map<std::string, std::string> dispositionParams;  // names lower-cased

        // type "/" subtype.
        std::string mimeType() const;
        // The "charset" parameter as stored.
        std::optional<std::string> charset() const;
        // The disposition's "filename", else the "name" parameter, RFC 2047-decoded; an empty
        // value counts as present.
        std::optional<std::string> filename() const;
        // Declared an attachment, or a named or non-text part; images shown through a Content-ID
        // and unnamed text/plain and text/html parts are not.
        bool isAttachment() const;
        // Has a non-blank Content-ID and is not declared an attachment.
        bool isInline() const;

        friend bool operator==(const SinglePart&, const SinglePart&) = default;
    };

    struct Multipart {
        std::string subtype;  // lower-cased
        std::vector<BodyStructure> parts;
        std::map<std::string, std::string> params;
        friend bool operator==(const Multipart&, const Multipart&) = default;
    };

    // A part chosen for the text: its IMAP section number ("1", "1.2") and the part.
    using Section = std::pair<std::string, SinglePart>;
    struct TextParts {
        std::optional<Section> plain;
        std::optional<Section> html;
        friend bool operator==(const TextParts&, const TextParts&) = default;
    };

    using Case = std::variant<SinglePart, Multipart>;

    BodyStructure(const SinglePart& part);     // NOLINT: implicit like an enum case
    BodyStructure(const Multipart& multipart);  // NOLINT

    // The top of the structure, built on each call: a multipart's parts come as structures of
    // their own. The choices below read the stored form directly.
    Case value() const;
    std::optional<SinglePart> single() const;
    std::optional<Multipart> multipart() const;

    // From the items of a BODYSTRUCTURE list at the given nesting depth (0 for the message).
    // Nothing for no items or a single part of fewer than 7 items.
    static std::optional<BodyStructure> parse(const std::vector<IMAPValue>& items, int depth = 0);
    // The same from a list read without building values.
    static std::optional<BodyStructure> parse(const IMAPValueView::List& items, int depth = 0);
    // A body or disposition parameter list to a map; RFC 2231 continuations and charset-tagged
    // values are joined and decoded.
    static std::map<std::string, std::string> parameters(const IMAPValue& list);
    static std::map<std::string, std::string> parameters(const IMAPValueView& list);
    // application/octet-stream, 7bit, size 0, nothing else.
    static const SinglePart& fallbackPart();

    bool hasAttachment() const;
    // Display-safe names of the attachment parts that are not inline, in tree order, at most 20.
    std::vector<std::string> attachmentNames() const;
    // The first text/plain and the first text/html part that are no attachments, depth first;
    // attached messages are not entered.
    TextParts textParts() const;
    // The plain-text part, else the HTML part.
    std::optional<Section> preferredTextPart() const;

    friend bool operator==(const BodyStructure&, const BodyStructure&) = default;

private:
    friend struct std::hash<BodyStructure>;
    explicit BodyStructure(std::string_view stored) : stored_(stored) {}

    // The whole tree in one block, depth first (the format is in BodyStructure.cpp). A header
    // sync keeps one structure per message: a tree of part records with maps and strings took
    // more than a kilobyte for a message with two attachments, this takes a few hundred bytes,
    // and 8 inline where a string took 32.
    PackedBytes stored_;
};

}  // namespace corvane

template <>
struct std::hash<corvane::BodyStructure::SinglePart> {
    std::size_t operator()(const corvane::BodyStructure::SinglePart& part) const noexcept;
};

template <>
struct std::hash<corvane::BodyStructure> {
    std::size_t operator()(const corvane::BodyStructure& structure) const noexcept;
};
