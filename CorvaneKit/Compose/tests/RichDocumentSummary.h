#pragma once
// A one-line description of a rich document for the converters' tests, so that a case states
// its whole expected document in one string. Paragraphs are separated by " / "; each begins with
// its form in brackets (div, h2, code; ul0 or ol1 for list items at that level; >1 for quote
// levels) followed by its runs: the text in quotes, then its styles after a colon (b i u s c,
// size as -S +L ++H, @target for a link), or img(id,width,height,alt) for an image. A quoted
// block reads {reply|header} or {forward|header}.
#include <string>

#include "Compose/RichDocument.h"

namespace corvane::testing {

inline std::string summary(const RichRun& run) {
    std::string out;
    if (run.image) {
        out = "img(" + run.image->contentID + "," +
              (run.image->width ? std::to_string(*run.image->width) : "") + "," +
              (run.image->height ? std::to_string(*run.image->height) : "") + "," + run.image->alt + ")";
    } else {
        out = "\"" + run.text + "\"";
    }
    std::string styles;
    if (run.bold) styles += "b";
    if (run.italic) styles += "i";
    if (run.underline) styles += "u";
    if (run.strikethrough) styles += "s";
    if (run.code) styles += "c";
    if (run.size == RichTextSize::small) styles += "-S";
    if (run.size == RichTextSize::large) styles += "+L";
    if (run.size == RichTextSize::huge) styles += "++H";
    if (run.link) styles += "@" + *run.link;
    return styles.empty() ? out : out + ":" + styles;
}

inline std::string summary(const RichParagraph& paragraph) {
    std::string form;
    if (paragraph.style.isHeading())
        form = "h" + std::to_string(paragraph.style.level());
    else if (paragraph.style.isCodeBlock())
        form = "code";
    else
        form = "div";
    if (paragraph.list)
        form += std::string(*paragraph.list == RichListKind::bullet ? " ul" : " ol") +
                std::to_string(paragraph.listLevel);
    if (paragraph.quoteLevel != 0) form += " >" + std::to_string(paragraph.quoteLevel);
    std::string out = "[" + form + "]";
    for (const RichRun& run : paragraph.runs) out += " " + summary(run);
    return out;
}

inline std::string summary(const RichDocument& document) {
    std::string out;
    for (const RichBlock& block : document.blocks) {
        if (!out.empty()) out += " / ";
        if (const RichParagraph* paragraph = block.paragraph())
            out += summary(*paragraph);
        else
            out += std::string("{") +
                   (block.quoted()->kind == QuotedOriginal::Kind::reply ? "reply" : "forward") + "|" +
                   block.quoted()->header + "}";
    }
    return out;
}

}  // namespace corvane::testing
