/*
 * Builds and inspects rich documents and carries them to and from JSON and hash values. The work
 * goes through the blocks in reading order and asks each one whether it is a paragraph or a quoted
 * original, through paragraph() and quoted(), which return null for the other case. The document
 * codec hands its block list to the block codec, and the document hash is built from the block
 * hashes in the same way. A third kind of block would therefore have to be added to the codec, the
 * hash and the queries together.
 */
#include "Compose/RichDocument.h"

#include <utility>

#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

RichDocument RichDocument::fromPlainText(std::string_view text) {
    RichDocument document;
    for (const std::string_view line : text::splitLinesAtLFOrCRLF(text))
        document.blocks.emplace_back(RichParagraph::fromText(line));
    return document;
}

// Returns copies, so changing them leaves the document as it was, and an index into the result is
// not an index into blocks once a quoted block has been skipped.
std::vector<RichParagraph> RichDocument::paragraphs() const {
    std::vector<RichParagraph> out;
    for (const RichBlock& block : blocks)
        if (const RichParagraph* paragraph = block.paragraph()) out.push_back(*paragraph);
    return out;
}

std::optional<QuotedOriginal> RichDocument::quotedOriginal() const {
    for (const RichBlock& block : blocks)
        if (const QuotedOriginal* quoted = block.quoted()) return *quoted;
    return std::nullopt;
}

// Walks the runs inside the paragraphs only; images within a quoted original's HTML are not
// listed.
std::vector<std::string> RichDocument::imageContentIDs() const {
    std::vector<std::string> ids;
    for (const RichBlock& block : blocks)
        if (const RichParagraph* paragraph = block.paragraph())
            for (const RichRun& run : paragraph->runs)
                if (run.image) ids.push_back(run.image->contentID);
    return ids;
}

// Stops at the first formatted thing it meets. A document without blocks passes as plain, since
// nothing in it fails a test.
bool RichDocument::isPlain() const {
    for (const RichBlock& block : blocks) {
        const RichParagraph* paragraph = block.paragraph();
        if (paragraph == nullptr) return false;
        if (paragraph->style != RichParagraphStyle::body() || paragraph->list || paragraph->quoteLevel > 0)
            return false;
        for (const RichRun& run : paragraph->runs)
            if (run.image || run.bold || run.italic || run.underline || run.strikethrough || run.code ||
                run.link || run.size != RichTextSize::normal)
                return false;
    }
    return true;
}

// The case name tells the reader which type to expect under "_0". Both strings are part of stored
// drafts, so renaming either one makes existing drafts unreadable.
void JsonCodec<RichBlock>::write(const JsonWriter& out, const RichBlock& value) {
    if (const RichParagraph* paragraph = value.paragraph())
        out.oneOf("paragraph").set("_0", *paragraph);
    else
        out.oneOf("quoted").set("_0", *value.quoted());
}

JsonResult<RichBlock> JsonCodec<RichBlock>::read(const JsonReader& in) {
    // The index follows the order of this list: 0 is a paragraph, 1 a quoted original. Reordering
    // the names means changing the test below as well.
    auto found = in.oneOf({"paragraph", "quoted"});
    if (!found) return std::unexpected(std::move(found.error()));
    if (found->index == 0) {
        auto paragraph = found->payload.required<RichParagraph>("_0");
        if (!paragraph) return std::unexpected(std::move(paragraph.error()));
        return RichBlock(std::move(*paragraph));
    }
    auto quoted = found->payload.required<QuotedOriginal>("_0");
    if (!quoted) return std::unexpected(std::move(quoted.error()));
    return RichBlock(std::move(*quoted));
}

void JsonCodec<RichDocument>::write(const JsonWriter& out, const RichDocument& value) {
    out.object().set("blocks", value.blocks);
}

JsonResult<RichDocument> JsonCodec<RichDocument>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    RichDocument value;
    // The outcome of this read is not checked here; o.result below decides between the value and
    // an error, so it has to come last.
    o.required("blocks", value.blocks);
    return o.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::RichBlock>::operator()(const corvane::RichBlock& value) const noexcept {
    // The leading 0 or 1 mixes the kind of block into the hash, in the same order as the variant's
    // cases.
    if (const corvane::RichParagraph* paragraph = value.paragraph())
        return corvane::hashCombined(0, std::hash<corvane::RichParagraph>{}(*paragraph));
    return corvane::hashCombined(1, std::hash<corvane::QuotedOriginal>{}(*value.quoted()));
}

std::size_t std::hash<corvane::RichDocument>::operator()(const corvane::RichDocument& value) const noexcept {
    // Starting from the block count lets an empty document hash to 0 and puts the length into the
    // result.
    std::size_t seed = value.blocks.size();
    for (const corvane::RichBlock& block : value.blocks)
        corvane::hashCombine(seed, std::hash<corvane::RichBlock>{}(block));
    return seed;
}
