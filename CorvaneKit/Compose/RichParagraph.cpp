/*
 * Implements the paragraph model: text extraction, the normal form of its runs, JSON reading and
 * writing, and hashing. The normal form is computed on request and the stored runs are never
 * changed by it, so equality and hashing see the runs exactly as they are split. The JSON readers
 * and writers must agree on key and case names, and the hashes must follow the members that
 * equality compares.
 */
#include "Compose/RichParagraph.h"

#include <utility>

#include "Support/HashCombine.h"

namespace corvane {

RichParagraph::RichParagraph(std::vector<RichRun> runs, RichParagraphStyle style,
                             std::optional<RichListKind> list, std::int64_t listLevel,
                             std::int64_t quoteLevel)
    : runs(std::move(runs)), style(style), list(list), listLevel(listLevel), quoteLevel(quoteLevel) {}

RichParagraph RichParagraph::fromText(std::string_view text) {
    RichParagraph paragraph;
    // Empty text adds no run, so the result equals a default-constructed paragraph.
    if (!text.empty()) paragraph.runs.push_back(RichRun::textRun(std::string(text)));
    return paragraph;
}

std::string RichParagraph::plainText() const {
    std::string out;
    for (const RichRun& run : runs)
        if (!run.image) out += run.text;
    return out;
}

bool RichParagraph::isEmpty() const {
    for (const RichRun& run : runs)
        if (run.image || !run.text.empty()) return false;
    return true;
}

std::vector<RichRun> RichParagraph::mergedRuns() const { return merged(runs); }

// Each run is compared with the last one kept, so a dropped empty run does not separate its
// neighbours: bold "a", an empty run and bold "b" give one bold "ab". An image is never joined and
// keeps the text on its two sides apart. forEachMergedRun follows the same rule without building a
// vector, so a change here belongs there too.
std::vector<RichRun> RichParagraph::merged(const std::vector<RichRun>& runs) {
    std::vector<RichRun> result;
    result.reserve(runs.size());
    for (const RichRun& run : runs) {
        if (run.image) {
            result.push_back(run);
            continue;
        }
        if (run.text.empty()) continue;
        if (!result.empty() && !result.back().image && result.back().sameFormatting(run))
            result.back().text += run.text;
        else
            result.push_back(run);
    }
    return result;
}

void JsonCodec<RichParagraphStyle>::write(const JsonWriter& out, const RichParagraphStyle& value) {
    switch (value.kind()) {
        case RichParagraphStyle::Kind::body:
            out.oneOf("body");
            break;
        case RichParagraphStyle::Kind::heading:
            // The reader asks for the same "_0" key; renaming it on one side would make written
            // headings unreadable.
            out.oneOf("heading").set("_0", value.level());
            break;
        case RichParagraphStyle::Kind::codeBlock:
            out.oneOf("codeBlock");
            break;
    }
}

JsonResult<RichParagraphStyle> JsonCodec<RichParagraphStyle>::read(const JsonReader& in) {
    auto found = in.oneOf({"body", "heading", "codeBlock"});
    if (!found) return std::unexpected(std::move(found.error()));
    // The index is the position in the list of names above, so the order of the names and these
    // cases must change together.
    switch (found->index) {
        case 0:
            return found->payload.result(RichParagraphStyle::body());
        case 1: {
            auto level = found->payload.required<std::int64_t>("_0");
            if (!level) return std::unexpected(std::move(level.error()));
            // The level is taken without a range check; the writers limit it when they use it.
            return RichParagraphStyle::heading(*level);
        }
        default:
            return found->payload.result(RichParagraphStyle::codeBlock());
    }
}

void JsonCodec<RichParagraph>::write(const JsonWriter& out, const RichParagraph& value) {
    out.object()
        .set("runs", value.runs)
        .set("style", value.style)
        .set("list", value.list)
        .set("listLevel", value.listLevel)
        .set("quoteLevel", value.quoteLevel);
}

JsonResult<RichParagraph> JsonCodec<RichParagraph>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    RichParagraph value;
    // Only "list" may be absent, which is how a paragraph outside lists is represented.
    o.required("runs", value.runs)
        .required("style", value.style)
        .optional("list", value.list)
        .required("listLevel", value.listLevel)
        .required("quoteLevel", value.quoteLevel);
    return o.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::RichParagraphStyle>::operator()(
    const corvane::RichParagraphStyle& value) const noexcept {
    // Covers both members that equality compares, so equal styles hash alike.
    return corvane::hashCombined(static_cast<std::size_t>(value.kind()),
                                 std::hash<std::int64_t>{}(value.level()));
}

std::size_t std::hash<corvane::RichParagraph>::operator()(
    const corvane::RichParagraph& value) const noexcept {
    std::size_t seed = std::hash<corvane::RichParagraphStyle>{}(value.style);
    // Runs are mixed in one after another in reading order, without merging. The same text split
    // into different runs is a different value for equality too.
    for (const corvane::RichRun& run : value.runs)
        corvane::hashCombine(seed, std::hash<corvane::RichRun>{}(run));
    // Shifted by one so that no list (0) differs from a bullet (1) and a numbered item (2).
    corvane::hashCombine(seed, value.list ? static_cast<std::size_t>(*value.list) + 1 : 0);
    corvane::hashCombine(seed, std::hash<std::int64_t>{}(value.listLevel));
    corvane::hashCombine(seed, std::hash<std::int64_t>{}(value.quoteLevel));
    return seed;
}
