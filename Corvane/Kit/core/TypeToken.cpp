/*
 * Defines the app's named text looks and finds them by name. Tokens made by fromStyle take their
 * values from the type scale and follow changes there, while the others carry their own numbers.
 * The tokens are static constants, so a pointer returned by named stays valid and can be kept. A
 * new token needs its declaration, a definition here and an entry in the table inside named.
 */
#include "Kit/core/TypeToken.h"

#include <utility>

namespace corvane {

namespace {
using S = TandrelType::Style;
using W = TandrelFontWeight;
// Leaves the line height absent, so lineSpacing gives 0 for these tokens at every scale.
TypeToken plain(double size, W weight, bool digits = false) { return {size, weight, digits, std::nullopt, 0}; }
}  // namespace

TypeToken TypeToken::fromStyle(TandrelType::Style style) {
    const auto& spec = TandrelType::spec(style);
    // The values fill the members in declaration order; reordering the struct's fields means
    // changing this line, plain and composeSubject together.
    return {spec.size, spec.weight, spec.tabularDigits, spec.lineHeight, spec.tracking};
}

double TypeToken::lineSpacing(double scale) const {
    if (!lineHeight) return 0;
    // For composeSubject, size 15 with line height 20, the natural height is 18; at scale 2 the
    // extra space is 2 x (20 - 18) = 4.
    double spacing = scale * (*lineHeight - TandrelTypeStyle::defaultLineHeightMultiple * size);
    return spacing > 0 ? spacing : 0;
}

double TypeToken::stationerySize(double size, TandrelFontWeight weight) {
    // Relies on the enum's values rising with weight: semibold and bold count as heavy, medium
    // does not.
    bool heavy = weight >= TandrelFontWeight::semibold;
    auto style = TandrelType::nearest(size, heavy);
    // The weight only helps to choose the style; the result is a size alone.
    return style == S::reading ? 13 : TandrelType::spec(style).size;
}

const TypeToken TypeToken::title = fromStyle(S::title);
const TypeToken TypeToken::sheetTitle = fromStyle(S::title2);
const TypeToken TypeToken::emptyTitle = fromStyle(S::title3);
// Has its own numbers but, unlike the plain tokens, a line height too, so it gets extra line
// spacing.
const TypeToken TypeToken::composeSubject = {15, W::medium, false, 20, 0};
const TypeToken TypeToken::body = fromStyle(S::body);
const TypeToken TypeToken::rowSubject = fromStyle(S::body);
const TypeToken TypeToken::rowSubjectUnread = fromStyle(S::body);
const TypeToken TypeToken::headline = fromStyle(S::headline);
// Unlike rowSubject, this has no line height and does not follow the body style.
const TypeToken TypeToken::rowSubjectPlain = plain(13, W::regular);
const TypeToken TypeToken::itemLabel = plain(13, W::regular);
const TypeToken TypeToken::reading = fromStyle(S::reading);
const TypeToken TypeToken::callout = fromStyle(S::callout);
const TypeToken TypeToken::emptyMessage = fromStyle(S::callout);
const TypeToken TypeToken::pillLabel = plain(12, W::medium);
// The last argument asks for monospaced digits, so a number keeps its width while its digits
// change.
const TypeToken TypeToken::count = plain(12, W::regular, true);
const TypeToken TypeToken::note = plain(11, W::regular);
const TypeToken TypeToken::chipText = plain(11, W::regular);
const TypeToken TypeToken::metaDigits = plain(11, W::regular, true);
const TypeToken TypeToken::tileCount = plain(11, W::regular, true);
const TypeToken TypeToken::tileTitle = plain(11, W::medium);
const TypeToken TypeToken::pillText = plain(11, W::medium);
const TypeToken TypeToken::statusLabel = plain(11, W::semibold);
const TypeToken TypeToken::sectionLabel = plain(11, W::semibold);
const TypeToken TypeToken::caption = fromStyle(S::caption);
const TypeToken TypeToken::countSmall = plain(10, W::semibold, true);

const TypeToken* TypeToken::named(std::string_view name) {
    // Built once, on the first call. The names must match exactly, case included; a token left out
    // here can still be used directly but is not found by name.
    static const std::pair<std::string_view, const TypeToken*> tokens[] = {
        {"title", &title}, {"sheetTitle", &sheetTitle}, {"emptyTitle", &emptyTitle},
        {"composeSubject", &composeSubject}, {"body", &body}, {"rowSubject", &rowSubject},
        {"rowSubjectUnread", &rowSubjectUnread}, {"headline", &headline}, {"rowSubjectPlain", &rowSubjectPlain},
        {"itemLabel", &itemLabel}, {"reading", &reading}, {"callout", &callout}, {"emptyMessage", &emptyMessage},
        {"pillLabel", &pillLabel}, {"count", &count}, {"note", &note}, {"chipText", &chipText},
        {"metaDigits", &metaDigits}, {"tileCount", &tileCount}, {"tileTitle", &tileTitle}, {"pillText", &pillText},
        {"statusLabel", &statusLabel}, {"sectionLabel", &sectionLabel}, {"caption", &caption},
        {"countSmall", &countSmall}};
    for (const auto& [tokenName, token] : tokens)
        if (tokenName == name) return token;
    return nullptr;
}

}  // namespace corvane
