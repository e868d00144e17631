#pragma once
// A message body written in rich mode, between the editor and the outgoing mail: paragraphs and
// at most one quoted original (the message a reply or forward carries), in reading order. Drafts
// store it as JSON under "rich". A plain value: no shared state, no checks.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Compose/QuotedOriginal.h"
#include "Compose/RichParagraph.h"
#include "Support/Json.h"

namespace corvane {

struct RichBlock {
    std::variant<RichParagraph, QuotedOriginal> value;

    RichBlock(RichParagraph paragraph) : value(std::move(paragraph)) {}  // NOLINT: a block is either case
    RichBlock(QuotedOriginal quoted) : value(std::move(quoted)) {}       // NOLINT

    const RichParagraph* paragraph() const { return std::get_if<RichParagraph>(&value); }
    const QuotedOriginal* quoted() const { return std::get_if<QuotedOriginal>(&value); }

    friend bool operator==(const RichBlock&, const RichBlock&) = default;
};

struct RichDocument {
    std::vector<RichBlock> blocks;

    // One body paragraph per line (CR LF and LF end a line; a lone CR stays in the text); an empty
    // text gives one paragraph without runs, a final line feed a last empty paragraph.
    static RichDocument fromPlainText(std::string_view text);

    // The paragraphs, quoted blocks skipped.
    std::vector<RichParagraph> paragraphs() const;
    // The first quoted block's original.
    std::optional<QuotedOriginal> quotedOriginal() const;
    // The Content-IDs of the paragraphs' image runs in reading order, duplicates kept.
    std::vector<std::string> imageContentIDs() const;
    // No formatting at all: only body paragraphs outside lists and quotes, only plain runs, no
    // quoted block.
    bool isPlain() const;

    friend bool operator==(const RichDocument&, const RichDocument&) = default;
};

template <>
struct JsonCodec<RichBlock> {
    static void write(const JsonWriter& out, const RichBlock& value);
    static JsonResult<RichBlock> read(const JsonReader& in);
};

template <>
struct JsonCodec<RichDocument> {
    static void write(const JsonWriter& out, const RichDocument& value);
    static JsonResult<RichDocument> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::RichBlock> {
    std::size_t operator()(const corvane::RichBlock& value) const noexcept;
};

template <>
struct std::hash<corvane::RichDocument> {
    std::size_t operator()(const corvane::RichDocument& value) const noexcept;
};
