#pragma once
// A stretch of rich text with one formatting, or one inline image that travels as a part of the
// message (referred to by its Content-ID).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Compose/RichTextSize.h"
#include "Support/Json.h"

namespace corvane {

struct RichImage {
    std::string contentID;  // without angle brackets; HTML refers to it as "cid:" + id
    std::optional<std::int64_t> width;
    std::optional<std::int64_t> height;
    std::string alt;  // possibly empty

    friend bool operator==(const RichImage&, const RichImage&) = default;
};

struct RichRun {
    std::string text;  // empty for an image run
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool code = false;
    std::optional<std::string> link;  // the target URL
    RichTextSize size = RichTextSize::normal;
    // When present the run stands for the image: its text is not part of the paragraph's text,
    // and it is never merged with a neighbour.
    std::optional<RichImage> image;

    // A text run without image.
    static RichRun textRun(std::string text, bool bold = false, bool italic = false, bool underline = false,
                           bool strikethrough = false, bool code = false,
                           std::optional<std::string> link = {}, RichTextSize size = RichTextSize::normal);
    // An image run: empty text, no flags, no link, normal size.
    static RichRun imageRun(RichImage image);

    // Whether the two runs carry the same formatting (flags, link and size), images aside.
    bool sameFormatting(const RichRun& other) const;

    friend bool operator==(const RichRun&, const RichRun&) = default;
};

template <>
struct JsonCodec<RichImage> {
    static void write(const JsonWriter& out, const RichImage& value);
    static JsonResult<RichImage> read(const JsonReader& in);
};

template <>
struct JsonCodec<RichRun> {
    static void write(const JsonWriter& out, const RichRun& value);
    static JsonResult<RichRun> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::RichImage> {
    std::size_t operator()(const corvane::RichImage& value) const noexcept;
};

template <>
struct std::hash<corvane::RichRun> {
    std::size_t operator()(const corvane::RichRun& value) const noexcept;
};
