/*
 * Builds whole HTML pages that show one message, a conversation, or messages for printing.
 * messagePage, threadPage and printPage join style sheets, prepare a body and hand both to
 * document, which adds the head with the content policy. The styles form a cascade of base sheet,
 * theme, page colours and serif rule; between rules of equal weight the later one wins, so the
 * order of joining matters. Senders, subjects and similar fields are escaped here, while message
 * bodies go in as they are and must already be HTML fit for the page.
 */
#include "Reader/ReaderDocument.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "MIME/HTMLText.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {
namespace {

// Shared by all three kinds of page. Where outline is set twice, the second value replaces the
// first if the engine knows the accent colour; otherwise the blue stays. The show and hide labels
// of a quote are switched by the open attribute, without script, which the content policy forbids.
// The media rules stand last so that they override the plain rules of equal weight above them.
constexpr std::string_view kBaseSheet[] = {
    "body { font-family: -apple-system, BlinkMacSystemFont, \"Helvetica Neue\", sans-serif; font-size: 14px; line-height: 1.5; margin: 16px 20px; word-wrap: break-word; overflow-wrap: anywhere; -webkit-font-smoothing: antialiased; }",
    "img { max-width: 100%; height: auto; }",
    "pre { white-space: pre-wrap; }",
    ".zq-plain { white-space: pre-wrap; }",
    "details.zq-quote { margin: 14px 0 4px; }",
    "details.zq-quote > summary { list-style: none; display: inline-flex; align-items: center; gap: 8px; padding: 1px 10px; border-radius: 6px; background: rgba(118, 118, 128, 0.12); color: #6E6E73; font: 500 11px/20px -apple-system, sans-serif; cursor: default; user-select: none; -webkit-user-select: none; }",
    "details.zq-quote > summary::-webkit-details-marker { display: none; }",
    "details.zq-quote > summary:focus-visible { outline: 2px solid #007AFF; outline: 2px solid -apple-system-control-accent; outline-offset: 2px; }",
    ".zq-quote-dots { letter-spacing: 1px; font-size: 9px; }",
    "details.zq-quote[open] > summary .zq-quote-show, details.zq-quote:not([open]) > summary .zq-quote-hide { display: none; }",
    ".zq-quote-body { margin-top: 10px; }",
    "a[data-zq-link=\"warn\"] { text-decoration: underline wavy #D70015; text-decoration-thickness: 1px; }",
    "@media (prefers-color-scheme: dark) {",
    "  details.zq-quote > summary { background: rgba(118, 118, 128, 0.24); color: #98989D; }",
    "  a[data-zq-link=\"warn\"] { text-decoration-color: #FF6961; }",
    "}",
    "@media (prefers-contrast: more) {",
    "  details.zq-quote > summary { color: #3A3A3C; box-shadow: inset 0 0 0 1px #8E8E93; }",
    "}",
};
// Has no dark rules, so the page keeps its white ground when the system is dark. Threads in the
// always-light mode and printed pages use it too.
constexpr std::string_view kLightSheet[] = {
    "html { background: #ffffff; color: #1d1d1f; }",
    "blockquote { border-left: 3px solid #d0d0d5; margin-left: 0; padding-left: 12px; color: #555; }",
};
// Follows the system between light and dark. The block for high contrast in dark mode must come
// after the plain contrast block, which matches as well and would otherwise put black text on the
// dark ground.
constexpr std::string_view kPaperSheet[] = {
    "html { background: #FFFFFF; color: #1D1D1F; }",
    "body { max-width: 680px; margin: 20px auto 28px; padding: 0 32px; }",
    "a { color: #0068DA; }",
    "blockquote { border-left: 3px solid #D1D1D6; margin-left: 0; padding-left: 12px; color: #6E6E73; }",
    "hr { border: none; border-top: 1px solid #E5E5EA; }",
    "@media (prefers-color-scheme: dark) {",
    "  html { background: #1E1E1E; color: #ECECEE; }",
    "  a { color: #419CFF; }",
    "  blockquote { border-left-color: #48484A; color: #98989D; }",
    "  hr { border-top-color: #38383A; }",
    "}",
    "@media (prefers-contrast: more) {",
    "  html { color: #000000; }",
    "  blockquote { border-left-color: #8E8E93; color: #3A3A3C; }",
    "}",
    "@media (prefers-contrast: more) and (prefers-color-scheme: dark) {",
    "  html { color: #FFFFFF; }",
    "  blockquote { border-left-color: #8E8E93; color: #D1D1D6; }",
    "}",
};
// In light mode this equals the light sheet. In dark mode the surroundings turn dark while body
// stays a white sheet with dark text, so mail that brings its own colours still has the light
// ground behind it.
constexpr std::string_view kCardSheet[] = {
    "html { background: #ffffff; color: #1d1d1f; }",
    "blockquote { border-left: 3px solid #d0d0d5; margin-left: 0; padding-left: 12px; color: #555; }",
    "@media (prefers-color-scheme: dark) {",
    "  html { background: #1E1E1E; }",
    "  body { background: #ffffff; color: #1d1d1f; border-radius: 10px; border: 1px solid #38383A; margin: 12px; padding: 16px 20px; }",
    "}",
};
// In dark mode the finished page is inverted as a whole, and the hue is turned by 180 degrees to
// bring colours back near their own hue. invert(0.9) takes white to 1 - 0.9 = 0.1, about 26 of
// 255, which is a dark grey and not black. Pictures are inverted a second time, which brings them
// close to their original look.
constexpr std::string_view kInvertedSheet[] = {
    "html { background: #ffffff; color: #1d1d1f; }",
    "blockquote { border-left: 3px solid #d0d0d5; margin-left: 0; padding-left: 12px; color: #555; }",
    "@media (prefers-color-scheme: dark) {",
    "  html { filter: invert(0.9) hue-rotate(180deg); }",
    "  img, picture, video, [style*=\"background-image\"] { filter: invert(1) hue-rotate(180deg); }",
    "}",
};
// The sibling selector puts a page break before a message that follows another one, so the first
// message does not start with an empty page.
constexpr std::string_view kPrintSheet[] = {
    "body { margin: 0; }",
    ".zq-print { page-break-inside: auto; }",
    ".zq-print + .zq-print { page-break-before: always; }",
    ".zq-subject { font-family: -apple-system, BlinkMacSystemFont, \"Helvetica Neue\", sans-serif; font-size: 20px; font-weight: 600; margin: 0 0 8px; }",
    "table.zq-headers { border-collapse: collapse; font-size: 12px; margin-bottom: 14px; }",
    "table.zq-headers th { text-align: right; color: #6e6e73; font-weight: 500; padding: 1px 10px 1px 0; vertical-align: top; }",
    "table.zq-headers td { padding: 1px 0; }",
    ".zq-rule { border: none; border-top: 1px solid #d0d0d5; margin: 0 0 14px; }",
};
// Must follow the paper sheet, since its first rule undoes the margins and width which that sheet
// gives body; .zq-thread sets the width instead. threadStyles puts the avatar rule between this
// part and the next.
constexpr std::string_view kConversationSheetHead[] = {
    "body { margin: 0; max-width: none; padding: 0; }",
    ".zq-thread { max-width: 720px; margin: 0 auto; padding: 0 24px 24px; }",
    "details.zq-msg { border-bottom: 1px solid #E5E5EA; }",
    "details.zq-msg > summary { list-style: none; cursor: default; display: flex; align-items: center; gap: 10px; min-height: 40px; padding: 6px 0; -webkit-user-select: none; user-select: none; }",
    "details.zq-msg > summary::-webkit-details-marker { display: none; }",
    "details.zq-msg > summary:focus-visible { outline: 2px solid #007AFF; outline: 2px solid -apple-system-control-accent; outline-offset: -2px; border-radius: 6px; }",
    "details.zq-msg[open] > summary { align-items: flex-start; padding-top: 14px; }",
};
// The dark rule for .zq-avatar weighs less than the rule for the avatar of an open message, which
// is why the open case has a dark rule of its own. The 46px left margin of .zq-body is the open
// avatar's 36px plus the 10px gap of the summary, so the text lines up under the sender; change
// these together. The rule for narrow windows stands last and drops that margin.
constexpr std::string_view kConversationSheetTail[] = {
    "details.zq-msg[open] > summary .zq-avatar { width: 36px; height: 36px; line-height: 36px; font-size: 13px; box-shadow: inset 0 0 0 2px var(--zq-ring, #E5E5EA); }",
    ".zq-line { flex: 1; min-width: 0; display: block; }",
    ".zq-head { display: flex; align-items: baseline; gap: 10px; }",
    ".zq-from { flex: none; max-width: 45%; font-size: 13px; font-weight: 600; white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }",
    "details.zq-msg[open] .zq-from { font-size: 14px; max-width: 70%; }",
    ".zq-snip { flex: 1; min-width: 0; color: #6E6E73; font-size: 12px; white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }",
    "details[open] .zq-snip { visibility: hidden; }",
    ".zq-date { flex: none; color: #6E6E73; font-size: 11px; font-variant-numeric: tabular-nums; white-space: nowrap; }",
    ".zq-to { display: none; color: #6E6E73; font-size: 12px; margin-top: 2px; white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }",
    "details[open] .zq-to { display: block; }",
    ".zq-star { flex: none; color: #C76E00; font-size: 12px; }",
    "details.zq-unread:not([open]) .zq-from::before { content: \"\"; display: inline-block; width: 6px; height: 6px; border-radius: 50%; background: #007AFF; background: -apple-system-control-accent; margin: 0 6px 1px 0; vertical-align: middle; }",
    ".zq-body { margin: 6px 0 22px 46px; }",
    ".zq-plain { white-space: pre-wrap; font-family: -apple-system, sans-serif; }",
    "@media (prefers-color-scheme: dark) {",
    "  details.zq-msg { border-bottom-color: #38383A; }",
    "  .zq-avatar { background: #2C2C2E; color: #98989D; box-shadow: inset 0 0 0 1.5px var(--zq-ring, #38383A); }",
    "  details.zq-msg[open] > summary .zq-avatar { box-shadow: inset 0 0 0 2px var(--zq-ring, #38383A); }",
    "  .zq-date, .zq-to, .zq-snip { color: #98989D; }",
    "  .zq-star { color: #FFB340; }",
    "  details.zq-unread:not([open]) .zq-from::before { background: #0A84FF; background: -apple-system-control-accent; }",
    "  .zq-card { background: #ffffff; color: #1d1d1f; border-radius: 10px; border: 1px solid #38383A; padding: 14px 16px; }",
    "  .zq-card a { color: #0068DA; }",
    "  .zq-invert { filter: invert(0.9) hue-rotate(180deg); background: #ffffff; color: #1d1d1f; border-radius: 10px; padding: 14px 16px; }",
    "  .zq-invert img, .zq-invert [style*=\"background-image\"] { filter: invert(1) hue-rotate(180deg); }",
    "}",
    "@media (prefers-contrast: more) {",
    "  details.zq-msg { border-bottom-color: #8E8E93; }",
    "  .zq-date, .zq-to, .zq-snip { color: #3A3A3C; }",
    "}",
    "@media (prefers-contrast: more) and (prefers-color-scheme: dark) {",
    "  details.zq-msg { border-bottom-color: #8E8E93; }",
    "  .zq-date, .zq-to, .zq-snip { color: #D1D1D6; }",
    "}",
    "@media (max-width: 520px) {",
    "  .zq-thread { padding: 0 14px 18px; }",
    "  .zq-body { margin-left: 0; }",
    "  .zq-snip { display: none; }",
    "  .zq-head { justify-content: space-between; }",
    "}",
};
constexpr std::string_view kMessageSerifRule =
    "body, .zq-plain { font-family: \"New York\", ui-serif, Georgia, serif; }";
// The body of a designed message, marked as card or inverted, is left out and keeps its own font.
// .zq-plain is named separately because the thread sheet gives it a font; with two classes this
// selector outweighs that rule.
constexpr std::string_view kConversationSerifRule =
    ".zq-body:not(.zq-card):not(.zq-invert), .zq-body .zq-plain { font-family: \"New York\", ui-serif, Georgia, "
    "serif; }";

// allBodyFonts and bodyFontFromRawValue both read this list, so a font missing here is neither
// offered nor read back.
constexpr std::array kBodyFonts{ReaderDocument::BodyFont::system, ReaderDocument::BodyFont::serif};

// Puts line breaks between the lines and none after the last, so a caller must add its own before
// the next sheet.
void appendLines(std::string& out, std::span<const std::string_view> lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
}

std::string sheet(std::span<const std::string_view> lines) {
    std::string out;
    appendLines(out, lines);
    return out;
}

const std::string& baseSheet() {
    // Built on the first call and shared from then on; C++ guarantees that this happens once even
    // if threads arrive together. The blank line at the end lets a theme sheet be appended
    // directly.
    static const std::string base = sheet(kBaseSheet) + "\n\n";
    return base;
}

std::string themeSheet(ReaderDocument::Theme theme) {
    switch (theme) {
    case ReaderDocument::Theme::light: return sheet(kLightSheet);
    case ReaderDocument::Theme::paper: return sheet(kPaperSheet);
    case ReaderDocument::Theme::card: return sheet(kCardSheet);
    case ReaderDocument::Theme::inverted: return sheet(kInvertedSheet);
    }
    // Reached just by a value outside the enumeration; the page then has the base sheet alone.
    return {};
}

std::string document(std::string_view policy, std::string_view colorScheme, std::string_view styles,
                     std::string_view body) {
    std::string out;
    out.reserve(styles.size() + body.size() + policy.size() + 256);
    // The policy must come ahead of the styles and the body, because a policy given in a meta
    // element does not govern what precedes it. All four arguments go in unescaped: policy and
    // colorScheme sit inside double-quoted attributes and may hold no double quote, and styles may
    // hold no end tag for style.
    out += "<!DOCTYPE html>\n<html><head>\n<meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" content=\"";
    out += policy;
    out += "\">\n<meta name=\"referrer\" content=\"no-referrer\">\n<meta name=\"color-scheme\" content=\"";
    out += colorScheme;
    out += "\">\n<style>\n";
    out += styles;
    out += "\n</style>\n</head><body>\n";
    out += body;
    out += "\n</body></html>";
    return out;
}

std::string paletteRules(const ReaderDocument::PageTheme::Palette& palette, ReaderDocument::PageTheme::Kind kind) {
    using Kind = ReaderDocument::PageTheme::Kind;
    // The floor of 0.14 keeps dividing lines visible when a palette asks for less: 0.05 becomes
    // 0.14, while 0.3 stays as it is.
    const std::string separator = ReaderDocument::rgba(palette.text, std::max(0.14, palette.separatorOpacity));
    const std::string background = ReaderDocument::hexColor(palette.background);
    // A card keeps its white ground and its text colours, so just the surroundings and the card's
    // edge follow the palette.
    if (kind == Kind::card) return fmt::format("html {{ background: {}; }}\nbody {{ border-color: {}; }}", background, separator);
    const std::string secondary = ReaderDocument::hexColor(palette.textSecondary);
    // Doubled braces are how fmt writes a literal brace; the single pairs take the colours in the
    // order of the arguments.
    std::string rules = fmt::format(
        "html {{ background: {}; color: {}; }}\na {{ color: {}; }}\nblockquote {{ border-left-color: {}; color: {}; }}\n"
        "hr {{ border-top-color: {}; }}",
        background, ReaderDocument::hexColor(palette.text), ReaderDocument::hexColor(palette.accent), separator,
        secondary, separator);
    // Added to the page rules, not put in their place, since the messages in a thread also have
    // links, quotes and rules to colour.
    if (kind == Kind::conversation)
        rules += fmt::format(
            "\ndetails.zq-msg {{ border-bottom-color: {}; }}\n.zq-date, .zq-to, .zq-snip {{ color: {}; }}\n"
            ".zq-card {{ border-color: {}; }}",
            separator, secondary, separator);
    return rules;
}

}  // namespace

ReaderDocument::Theme ReaderDocument::theme(DarkMailMode mode, HTMLDesign design) {
    // The design matters in two of the modes: a designed message is inverted when always dark and
    // becomes a card when adapting, and any other message gets paper in both. The always-light
    // mode ignores it.
    switch (mode) {
    case DarkMailMode::alwaysLight: return Theme::light;
    case DarkMailMode::alwaysDark: return design == HTMLDesign::designed ? Theme::inverted : Theme::paper;
    case DarkMailMode::adapt: return design == HTMLDesign::designed ? Theme::card : Theme::paper;
    }
    return Theme::light;
}

// themeFromRawValue compares with these same strings, so changing one also changes what can be
// read back.
std::string_view ReaderDocument::rawValue(Theme theme) {
    switch (theme) {
    case Theme::light: return "light";
    case Theme::paper: return "paper";
    case Theme::card: return "card";
    case Theme::inverted: return "inverted";
    }
    return "light";
}

std::optional<ReaderDocument::Theme> ReaderDocument::themeFromRawValue(std::string_view raw) {
    // A new theme has to be added to this list as well, or its name reads back as nothing. The
    // comparison is exact, so "Paper" with a capital finds no theme.
    for (Theme theme : {Theme::light, Theme::paper, Theme::card, Theme::inverted})
        if (rawValue(theme) == raw) return theme;
    return std::nullopt;
}

std::span<const ReaderDocument::BodyFont> ReaderDocument::allBodyFonts() { return kBodyFonts; }

// Any font but serif is named system, so a third font would need its own case here and in title.
std::string_view ReaderDocument::rawValue(BodyFont font) { return font == BodyFont::serif ? "serif" : "system"; }

std::optional<ReaderDocument::BodyFont> ReaderDocument::bodyFontFromRawValue(std::string_view raw) {
    for (BodyFont font : kBodyFonts)
        if (rawValue(font) == raw) return font;
    return std::nullopt;
}

std::string_view ReaderDocument::title(BodyFont font) { return font == BodyFont::serif ? "Serif" : "System"; }

std::string ReaderDocument::PageTheme::css(Kind kind) const {
    std::string out;
    // In light mode a card page is a plain light page, so the light palette is passed over for it.
    // Either palette may be missing; with neither the result is empty and the theme sheet's
    // colours stand.
    if (light && kind != Kind::card) {
        out += "@media (prefers-color-scheme: light) {\n";
        out += paletteRules(*light, kind);
        out += "\n}\n";
    }
    // With each palette confined to its media block, the page can follow a change of the system's
    // appearance without being built again.
    if (dark) {
        out += "@media (prefers-color-scheme: dark) {\n";
        out += paletteRules(*dark, kind);
        out += "\n}\n";
    }
    return out;
}

std::string ReaderDocument::contentSecurityPolicy(bool allowRemote) {
    // The leading space lets the two schemes follow the sources already listed: "img-src data:"
    // becomes "img-src data: https: http:". Images, styles and fonts are opened up this way, while
    // scripts, frames, media, forms and connections stay at 'none' in both cases.
    const std::string_view remote = allowRemote ? " https: http:" : "";
    // 'unsafe-inline' for styles is needed by the page's own style block and by the style
    // attribute that summaryRow writes for the ring colour.
    return fmt::format(
        "default-src 'none'; img-src data:{0}; style-src 'unsafe-inline'{0}; font-src data:{0}; media-src 'none'; "
        "script-src 'none'; object-src 'none'; frame-src 'none'; child-src 'none'; connect-src 'none'; "
        "form-action 'none'; base-uri 'none'",
        remote);
}

// The mask drops the top byte and the format pads to six digits: 0xFF0068DA gives #0068DA, and
// 0xFF gives #0000FF.
std::string ReaderDocument::hexColor(std::uint32_t color) { return fmt::format("#{:06X}", color & 0xFFFFFFu); }

std::string ReaderDocument::rgba(std::uint32_t color, double opacity) {
    double alpha = 0;
    // Zero, negative and not-a-number opacities fail the test and stay at 0, and values above 1
    // are cut to 1. The rest is rounded to hundredths: 0.136 becomes 14 / 100 = 0.14, so the
    // colour 0x1D1D1F is written rgba(29, 29, 31, 0.14).
    if (opacity > 0) alpha = std::round(std::min(opacity, 1.0) * 100) / 100;
    std::string written = fmt::format("{}", alpha);
    // A whole number can come out without a decimal point; the suffix turns 1 into 1.0, so the
    // written form is uniform.
    if (written.find_first_of(".e") == std::string::npos) written += ".0";
    return fmt::format("rgba({}, {}, {}, {})", (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, written);
}

std::string ReaderDocument::threadStyles(bool adaptive) {
    std::string out = sheet(kConversationSheetHead);
    // The avatar rule has to precede the tail, whose dark rule for .zq-avatar has the same weight
    // and must win. Its ground is the one thing in this sheet that adaptive changes.
    out += "\n.zq-avatar { flex: none; width: 28px; height: 28px; border-radius: 50%; background: ";
    out += adaptive ? "#F2F2F7" : "#f2f2f5";
    out += "; color: #6E6E73; box-shadow: inset 0 0 0 1.5px var(--zq-ring, #E5E5EA); font: 600 11px/28px "
           "-apple-system, sans-serif; text-align: center; letter-spacing: 0.2px; }\n";
    appendLines(out, kConversationSheetTail);
    return out;
}

std::string ReaderDocument::messagePage(std::string_view bodyHTML, Theme theme, bool allowRemote,
                                        const std::optional<PageTheme>& pageTheme, BodyFont font) {
    std::string styles = baseSheet() + themeSheet(theme);
    // Page colours apply to the paper and card themes and come after the theme sheet in order to
    // override it. The light theme is fixed, and in the inverted one the filter would turn them
    // into other colours.
    if (pageTheme && theme == Theme::paper) styles += "\n" + pageTheme->css(PageTheme::Kind::page);
    if (pageTheme && theme == Theme::card) styles += "\n" + pageTheme->css(PageTheme::Kind::card);
    // Serif is kept to paper, so designed messages shown as cards or inverted retain their own
    // fonts.
    if (theme == Theme::paper && font == BodyFont::serif) {
        styles += '\n';
        styles += kMessageSerifRule;
    }
    // Declaring light alone makes the browser draw what it styles by itself, such as form
    // controls, in light colours even on a dark system.
    return document(contentSecurityPolicy(allowRemote), theme == Theme::light ? "light" : "light dark", styles,
                    bodyHTML);
}

std::string ReaderDocument::summaryRow(const MessageHTML::Entry& entry) {
    const std::string initials =
        entry.initials.empty() ? MessageHTML::Entry::initialsFor(entry.sender) : entry.initials;
    std::string out = "<summary class=\"zq-row\"><span class=\"zq-avatar\"";
    // hexColor yields just "#" and hex digits, so the value needs no escaping. Without a ring the
    // variable stays unset and the fallback colour in the sheet applies.
    if (entry.ring) out += " style=\"--zq-ring: " + hexColor(*entry.ring) + "\"";
    // Screen readers pass over the initials, since the sender's name follows.
    out += " aria-hidden=\"true\">";
    // Cut first and escape afterwards: the other way round, keeping 2 characters could split a
    // reference such as &amp;.
    out += HTMLText::escape(text::characterPrefix(initials, 2));
    out += "</span><span class=\"zq-line\"><span class=\"zq-head\"><span class=\"zq-from\">";
    out += HTMLText::escape(entry.sender);
    out += "</span><span class=\"zq-snip\">";
    out += HTMLText::escape(entry.snippet);
    out += "</span><span class=\"zq-date\">";
    out += HTMLText::escape(entry.date);
    out += "</span>";
    if (entry.isFlagged) out += "<span class=\"zq-star\" title=\"Starred\">\u2605</span>";
    out += "</span>";
    // The sheet hides this line until the message is open; with no recipients it is left out
    // altogether.
    if (!entry.recipients.empty()) {
        out += "<span class=\"zq-to\">to ";
        out += HTMLText::escape(entry.recipients);
        out += "</span>";
    }
    out += "</span></summary>";
    return out;
}

std::string ReaderDocument::threadPage(const std::vector<ThreadEntry>& entries, DarkMailMode mode, bool allowRemote,
                                       const std::optional<PageTheme>& pageTheme, BodyFont font) {
    const bool adaptive = mode != DarkMailMode::alwaysLight;
    // The order is fixed: threadStyles overrides body rules of the paper sheet, and the page
    // colours and the serif rule added below override both. In the always-light mode pageTheme and
    // font have no effect.
    std::string styles = baseSheet() + (adaptive ? sheet(kPaperSheet) : sheet(kLightSheet));
    styles += '\n';
    styles += threadStyles(adaptive);
    if (adaptive) {
        if (pageTheme) styles += "\n" + pageTheme->css(PageTheme::Kind::conversation);
        if (font == BodyFont::serif) {
            styles += '\n';
            styles += kConversationSerifRule;
        }
    }

    std::size_t size = 64;
    // 512 is an estimate for the summary and wrapper of one entry. A wrong guess costs a
    // reallocation or some spare memory, nothing else.
    for (const ThreadEntry& item : entries) size += item.entry.bodyHTML.size() + 512;
    std::string body;
    body.reserve(size);
    body += "<div class=\"zq-thread\">\n";
    for (const ThreadEntry& item : entries) {
        const MessageHTML::Entry& entry = item.entry;
        body += "<details class=\"zq-msg";
        if (entry.isUnread) body += " zq-unread";
        body += '"';
        if (entry.expanded) body += " open";
        body += '>';
        body += summaryRow(entry);
        body += "<div class=\"zq-body";
        // One page can hold plain and designed messages together, so the choice that messagePage
        // leaves to the theme is made here by a class on the single body.
        if (adaptive && item.design == HTMLDesign::designed)
            body += mode == DarkMailMode::alwaysDark ? " zq-invert" : " zq-card";
        body += "\">";
        body += entry.bodyHTML;
        body += "</div></details>\n";
    }
    body += "</div>";
    // One policy covers the whole page, so allowRemote holds for all messages of the thread at
    // once.
    return document(contentSecurityPolicy(allowRemote), adaptive ? "light dark" : "light", styles, body);
}

std::string ReaderDocument::printPage(const std::vector<std::pair<PrintHeader, std::string>>& messages,
                                      bool allowRemote) {
    // Uses the light sheet whatever the system's appearance, so the print has dark text on white.
    const std::string styles = baseSheet() + sheet(kLightSheet) + "\n" + sheet(kPrintSheet);
    std::string body;
    for (const auto& [header, html] : messages) {
        body += "<section class=\"zq-print\"><h1 class=\"zq-subject\">";
        // An empty subject gets a label in the heading, while the Subject row in the table below
        // stays blank.
        body += header.subject.empty() ? std::string("(no subject)") : HTMLText::escape(header.subject);
        body += "</h1><table class=\"zq-headers\">";
        body += "<tr><th>From</th><td>" + HTMLText::escape(header.from) + "</td></tr>";
        // The To and Cc rows appear when they have content; From, Date and Subject are written
        // even when empty.
        if (!header.to.empty()) body += "<tr><th>To</th><td>" + HTMLText::escape(header.to) + "</td></tr>";
        if (!header.cc.empty()) body += "<tr><th>Cc</th><td>" + HTMLText::escape(header.cc) + "</td></tr>";
        body += "<tr><th>Date</th><td>" + HTMLText::escape(header.date) + "</td></tr>";
        body += "<tr><th>Subject</th><td>" + HTMLText::escape(header.subject) + "</td></tr>";
        body += "</table><hr class=\"zq-rule\">";
        body += html;
        body += "</section>\n";
    }
    return document(contentSecurityPolicy(allowRemote), "light", styles, body);
}

}  // namespace corvane

std::size_t std::hash<corvane::ReaderDocument::PageTheme::Palette>::operator()(
    const corvane::ReaderDocument::PageTheme::Palette& palette) const noexcept {
    std::size_t seed = 0;
    // Equal palettes must give equal hashes, so a field added here has to take part in the
    // comparison as well.
    for (std::uint32_t colour : {palette.background, palette.text, palette.textSecondary, palette.accent})
        corvane::hashCombine(seed, std::hash<std::uint32_t>{}(colour));
    corvane::hashCombine(seed, std::hash<double>{}(palette.separatorOpacity));
    return seed;
}

std::size_t std::hash<corvane::ReaderDocument::PageTheme>::operator()(
    const corvane::ReaderDocument::PageTheme& theme) const noexcept {
    std::size_t seed = std::hash<std::string>{}(theme.id);
    // A missing palette mixes in a constant, so light and dark both contribute a value whether
    // they are set or not.
    for (const auto& palette : {theme.light, theme.dark})
        corvane::hashCombine(seed, palette ? std::hash<corvane::ReaderDocument::PageTheme::Palette>{}(*palette) : 0x51);
    return seed;
}

std::size_t std::hash<corvane::ReaderDocument::ThreadEntry>::operator()(
    const corvane::ReaderDocument::ThreadEntry& entry) const noexcept {
    // The design is part of the hash because the same message gives a different page when its
    // design differs.
    return corvane::hashCombined(std::hash<corvane::MessageHTML::Entry>{}(entry.entry),
                                 std::hash<corvane::HTMLDesign>{}(entry.design));
}

std::size_t std::hash<corvane::ReaderDocument::PrintHeader>::operator()(
    const corvane::ReaderDocument::PrintHeader& header) const noexcept {
    std::size_t seed = 0;
    // The list holds pointers because an initializer list of strings would copy all five.
    for (const std::string* field : {&header.subject, &header.from, &header.to, &header.cc, &header.date})
        corvane::hashCombine(seed, std::hash<std::string>{}(*field));
    return seed;
}
