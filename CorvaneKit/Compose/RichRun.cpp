/*
 * Builds, compares, hashes and serializes runs of rich text and the inline images they may hold.
 * The JSON codecs and the hashes each list the fields by hand, while operator== is defaulted, so a
 * new field has to be added to the writer, the reader and the hash as well. The run's codec and
 * hash reach those of the image and the size class through their members.
 */
#include "Compose/RichRun.h"

#include <utility>

#include "Support/HashCombine.h"

namespace corvane {

// Text and link are taken by value and moved in, so a caller can hand over its strings without a
// copy. `image` stays empty, which is what marks the result as text.
RichRun RichRun::textRun(std::string text, bool bold, bool italic, bool underline, bool strikethrough,
                         bool code, std::optional<std::string> link, RichTextSize size) {
    RichRun run;
    run.text = std::move(text);
    run.bold = bold;
    run.italic = italic;
    run.underline = underline;
    run.strikethrough = strikethrough;
    run.code = code;
    run.link = std::move(link);
    run.size = size;
    return run;
}

// Sets nothing but the image; the other members keep their defaults from the struct.
RichRun RichRun::imageRun(RichImage image) {
    RichRun run;
    run.image = std::move(image);
    return run;
}

// Neither the text nor the image is compared, so two runs can agree here and still differ under
// operator==. A caller that joins runs must look at `image` itself.
bool RichRun::sameFormatting(const RichRun& other) const {
    return bold == other.bold && italic == other.italic && underline == other.underline &&
           strikethrough == other.strikethrough && code == other.code && link == other.link &&
           size == other.size;
}

void JsonCodec<RichImage>::write(const JsonWriter& out, const RichImage& value) {
    out.object()
        .set("contentID", value.contentID)
        .set("width", value.width)
        .set("height", value.height)
        .set("alt", value.alt);
}

JsonResult<RichImage> JsonCodec<RichImage>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    RichImage value;
    // Width and height may be absent, but "alt" must be present even when it is an empty string.
    o.required("contentID", value.contentID)
        .optional("width", value.width)
        .optional("height", value.height)
        .required("alt", value.alt);
    return o.result(std::move(value));
}

void JsonCodec<RichRun>::write(const JsonWriter& out, const RichRun& value) {
    out.object()
        .set("text", value.text)
        .set("bold", value.bold)
        .set("italic", value.italic)
        .set("underline", value.underline)
        .set("strikethrough", value.strikethrough)
        .set("code", value.code)
        .set("link", value.link)
        .set("size", value.size)
        .set("image", value.image);
}

JsonResult<RichRun> JsonCodec<RichRun>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    RichRun value;
    // The flags and the size are required although the struct has defaults for them, so a key that
    // is missing is not quietly read as false or normal. The keys must match those in write().
    o.required("text", value.text)
        .required("bold", value.bold)
        .required("italic", value.italic)
        .required("underline", value.underline)
        .required("strikethrough", value.strikethrough)
        .required("code", value.code)
        .optional("link", value.link)
        .required("size", value.size)
        .optional("image", value.image);
    return o.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::RichImage>::operator()(const corvane::RichImage& value) const noexcept {
    // Covers the same four fields as operator==, so equal images get equal hashes.
    std::size_t seed = std::hash<std::string>{}(value.contentID);
    corvane::hashCombine(seed, std::hash<std::optional<std::int64_t>>{}(value.width));
    corvane::hashCombine(seed, std::hash<std::optional<std::int64_t>>{}(value.height));
    corvane::hashCombine(seed, std::hash<std::string>{}(value.alt));
    return seed;
}

std::size_t std::hash<corvane::RichRun>::operator()(const corvane::RichRun& value) const noexcept {
    std::size_t seed = std::hash<std::string>{}(value.text);
    // Each flag has its own bit, so different combinations give different numbers: bold with code
    // is 1 + 16 = 17.
    const unsigned flags = (value.bold ? 1u : 0u) | (value.italic ? 2u : 0u) | (value.underline ? 4u : 0u) |
                           (value.strikethrough ? 8u : 0u) | (value.code ? 16u : 0u);
    corvane::hashCombine(seed, flags);
    corvane::hashCombine(seed, std::hash<std::optional<std::string>>{}(value.link));
    corvane::hashCombine(seed, std::hash<corvane::RichTextSize>{}(value.size));
    corvane::hashCombine(seed, std::hash<std::optional<corvane::RichImage>>{}(value.image));
    return seed;
}
