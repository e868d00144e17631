#pragma once
// One paragraph of a rich document: its runs, its block style (body, heading, code block), and
// whether it is a list item and how deep it sits in lists and quotes. The model checks nothing:
// the converters decide how they read unusual values (negative levels, a heading in a list).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compose/RichRun.h"
#include "Support/Json.h"

namespace corvane {

enum class RichListKind : std::uint8_t { bullet, numbered };

class RichParagraphStyle {
public:
    enum class Kind : std::uint8_t { body, heading, codeBlock };

    static RichParagraphStyle body() { return RichParagraphStyle(Kind::body, 0); }
    // Level 1 is a top-level heading (h1, one "#").
    static RichParagraphStyle heading(std::int64_t level) { return RichParagraphStyle(Kind::heading, level); }
    static RichParagraphStyle codeBlock() { return RichParagraphStyle(Kind::codeBlock, 0); }

    RichParagraphStyle() = default;
    Kind kind() const { return kind_; }
    // The heading level; 0 for the other cases.
    std::int64_t level() const { return level_; }
    bool isHeading() const { return kind_ == Kind::heading; }
    bool isCodeBlock() const { return kind_ == Kind::codeBlock; }

    friend bool operator==(const RichParagraphStyle&, const RichParagraphStyle&) = default;

private:
    RichParagraphStyle(Kind kind, std::int64_t level) : kind_(kind), level_(level) {}
    Kind kind_ = Kind::body;
    std::int64_t level_ = 0;  // only headings carry one, so equality compares it for them alone
};

struct RichParagraph {
    std::vector<RichRun> runs;  // reading order; empty for an empty line
    RichParagraphStyle style;
    std::optional<RichListKind> list;  // present for a list item
    std::int64_t listLevel = 0;        // 0 for the outermost list
    std::int64_t quoteLevel = 0;       // enclosing quote levels

    RichParagraph() = default;
    RichParagraph(std::vector<RichRun> runs, RichParagraphStyle style, std::optional<RichListKind> list = {},
                  std::int64_t listLevel = 0, std::int64_t quoteLevel = 0);
    // A body paragraph of one plain run of `text` (no run when it is empty).
    static RichParagraph fromText(std::string_view text);

    // The deepest quote or list level (and the most "#") the converters write or read: deeper
    // values are taken as this deep. No mail nests further, and a level that comes from outside
    // input (a draft edited elsewhere, a stored document) must not make an output grow with its
    // square or ask for a string of a billion prefixes.
    static constexpr std::int64_t maxNesting = 64;
    // A level as the converters use it: below 0 counts as 0, above maxNesting as maxNesting.
    static std::size_t writtenDepth(std::int64_t level) {
        return static_cast<std::size_t>(level < 0 ? 0 : level > maxNesting ? maxNesting : level);
    }

    // The run texts joined; image runs contribute nothing.
    std::string plainText() const;
    // No image and no text in any run.
    bool isEmpty() const;
    // The runs in normal form: empty text runs dropped, neighbours of one formatting joined,
    // image runs kept as they are.
    std::vector<RichRun> mergedRuns() const;
    static std::vector<RichRun> merged(const std::vector<RichRun>& runs);
    // Visits the runs of the normal form in order, as visit(run, isLast), copying only the runs
    // that are joined: the writers' way of reading runs without copying every paragraph.
    template <class Visit>
    static void forEachMergedRun(const std::vector<RichRun>& runs, Visit&& visit);

    friend bool operator==(const RichParagraph&, const RichParagraph&) = default;
};

template <class Visit>
void RichParagraph::forEachMergedRun(const std::vector<RichRun>& runs, Visit&& visit) {
    const std::size_t n = runs.size();
    auto kept = [&](std::size_t k) { return runs[k].image || !runs[k].text.empty(); };
    std::size_t k = 0;
    while (k < n && !kept(k)) ++k;
    while (k < n) {
        std::size_t end = k + 1, members = 1;
        if (!runs[k].image) {
            while (end < n &&
                   (runs[end].image || runs[end].text.empty() || runs[end].sameFormatting(runs[k]))) {
                if (runs[end].image) break;
                if (!runs[end].text.empty()) ++members;
                ++end;
            }
        }
        std::size_t next = end;
        while (next < n && !kept(next)) ++next;
        if (members == 1) {
            visit(runs[k], next >= n);
        } else {
            RichRun joined = runs[k];
            for (std::size_t j = k + 1; j < end; ++j) joined.text += runs[j].text;
            visit(static_cast<const RichRun&>(joined), next >= n);
        }
        k = next;
    }
}

inline constexpr JsonEnumName<RichListKind> kRichListKindNames[] = {{RichListKind::bullet, "bullet"},
                                                                    {RichListKind::numbered, "numbered"}};
template <>
struct JsonCodec<RichListKind> : JsonEnumCodec<RichListKind, kRichListKindNames> {};

template <>
struct JsonCodec<RichParagraphStyle> {
    static void write(const JsonWriter& out, const RichParagraphStyle& value);
    static JsonResult<RichParagraphStyle> read(const JsonReader& in);
};

template <>
struct JsonCodec<RichParagraph> {
    static void write(const JsonWriter& out, const RichParagraph& value);
    static JsonResult<RichParagraph> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::RichParagraphStyle> {
    std::size_t operator()(const corvane::RichParagraphStyle& value) const noexcept;
};

template <>
struct std::hash<corvane::RichParagraph> {
    std::size_t operator()(const corvane::RichParagraph& value) const noexcept;
};
